// The module's one factory and the factory's instance creation, in process.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/vst3/module.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/plugin_base.h"
#include "tests/host/host_context.h"
#include "tests/host/host_object.h"
#include "tests/host/run_loop.h"

namespace {

using namespace Steinberg;
using vst3::ClassDescription;
using vst3::FactoryDescription;
using vst3::Ref;

// One class id for each create behaviour that Describe sets up: a live object, a throwing create
// and a null result.
inline constexpr Uid kCounted = MakeUid(1, 2, 3, 4);
inline constexpr Uid kThrows = MakeUid(5, 6, 7, 8);
inline constexpr Uid kNoStorage = MakeUid(9, 10, 11, 12);

// An object that lives on the heap and counts how many of its kind are alive.
class Counted final : public vst3::testhost::HostObject<IPluginBase> {
 public:
  // A shared count of all live Counted objects; the createInstance test reads it to show that a
  // refused or failed creation leaves none alive, and that releasing the one created frees it.
  static inline std::atomic<int> alive{0};
  Counted() {
    // The createInstance test relies on this: its release returns 0 and the alive count then drops
    // back to zero.
    DeleteAtLastRelease();
    ++alive;
  }
  ~Counted() override { --alive; }
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
};

// Counts calls to Describe, so a test can tell a shared factory from one built anew.
std::atomic<int> gDescribed{0};

FactoryDescription Describe() {
  ++gDescribed;
  FactoryDescription d;
  d.vendor = "Halvorsk";
  ClassDescription counted;
  counted.cid = kCounted;
  counted.name = "Counted";
  counted.create = [](void*) -> FUnknown* { return static_cast<IPluginBase*>(new Counted); };
  // Both the throwing and the null classes copy the name of the counted class and replace only cid
  // and create.
  ClassDescription throws = counted;
  throws.cid = kThrows;
  throws.create = [](void*) -> FUnknown* { throw std::runtime_error("constructor failed"); };
  ClassDescription none = counted;
  none.cid = kNoStorage;
  none.create = [](void*) -> FUnknown* { return nullptr; };
  d.classes = {counted, throws, none};
  return d;
}

TEST(ModuleFactory, SharedWhileHeldAndMadeAnewAfterTheLastRelease) {
  // Reset because the counter is global and every test in this program calls Describe.
  gDescribed = 0;
  IPluginFactory* first = vst3::AcquireModuleFactory(&Describe);
  ASSERT_NE(first, nullptr);
  IPluginFactory* second = vst3::AcquireModuleFactory(&Describe);
  EXPECT_EQ(second, first);
  EXPECT_EQ(gDescribed.load(), 1);
  // release returns what is left: 1 after the second acquisition is dropped, then 0, so the next
  // acquisition calls Describe a second time.
  EXPECT_EQ(second->release(), 1u);
  EXPECT_EQ(first->release(), 0u);
  IPluginFactory* third = vst3::AcquireModuleFactory(&Describe);
  EXPECT_EQ(gDescribed.load(), 2);
  EXPECT_EQ(third->release(), 0u);
}

TEST(ModuleFactory, ConcurrentAcquisitionYieldsOneFactory) {
  gDescribed = 0;
  constexpr int kThreads = 8;
  std::vector<IPluginFactory*> got(kThreads);
  std::vector<std::thread> threads;
  // Eight threads race into AcquireModuleFactory; a single Describe call and eight equal pointers
  // show that only one factory was built.
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { got[i] = vst3::AcquireModuleFactory(&Describe); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(gDescribed.load(), 1);
  for (IPluginFactory* f : got) EXPECT_EQ(f, got[0]);
  // Each acquisition holds its own reference, so each is released once.
  for (IPluginFactory* f : got) f->release();
}

TEST(ModuleFactory, CreateInstanceHandsOverExactlyOneReference) {
  auto factory = Ref<IPluginFactory>::Adopt(vst3::AcquireModuleFactory(&Describe));
  ASSERT_TRUE(factory);
  struct Case {
    const char* what;
    Uid cid;
    Uid iid;
    tresult result;
  };
  const Case kCases[] = {
      {"known class", kCounted, IPluginBase::iid, kResultOk},
      {"interface it lacks", kCounted, IPluginFactory::iid, kNoInterface},
      {"unknown class", MakeUid(0, 0, 0, 1), IPluginBase::iid, kNoInterface},
      {"create throws", kThrows, IPluginBase::iid, kInternalError},
      {"no storage", kNoStorage, IPluginBase::iid, kOutOfMemory},
  };
  for (const Case& c : kCases) {
    // Starts non-null so that a failing call visibly sets it to nullptr.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->createInstance(c.cid.data(), c.iid.data(), &obj), c.result) << c.what;
    if (c.result == kResultOk) {
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(Counted::alive.load(), 1);
      EXPECT_EQ(static_cast<IPluginBase*>(obj)->release(), 0u) << c.what;
    } else {
      EXPECT_EQ(obj, nullptr) << c.what;
    }
    EXPECT_EQ(Counted::alive.load(), 0) << c.what;
  }
}

TEST(ModuleFactory, HostContextReachesThePlugInsAndIsReleased) {
  vst3::testhost::FakeHostContext context;
  vst3::testhost::ManualRunLoop loop;
  context.OfferRunLoop(&loop);
  {
    auto factory = Ref<IPluginFactory>::Adopt(vst3::AcquireModuleFactory(&Describe));
    // Before setHostContext there is nothing to find.
    EXPECT_FALSE(vst3::QueryFactoryHostContext<Linux::IRunLoop>());
    auto factory3 = Ref<IPluginFactory3>::Query(factory.get());
    ASSERT_TRUE(factory3);
    ASSERT_EQ(factory3->setHostContext(context.Unknown()), kResultOk);
    auto found = vst3::QueryFactoryHostContext<Linux::IRunLoop>();
    EXPECT_EQ(found.get(), static_cast<Linux::IRunLoop*>(&loop));
  }
  // Once the last factory reference goes, the context and the loop hold no references taken by the
  // plug-in side, and the query finds nothing again.
  EXPECT_EQ(context.ForeignRefs(), 0u);
  EXPECT_EQ(loop.ForeignRefs(), 0u);
  EXPECT_FALSE(vst3::QueryFactoryHostContext<Linux::IRunLoop>());
}

TEST(Module, EntriesBalance) {
  int marker = 0;
  // Entries nest: two enters need two exits, the handle comes from the first entry, and a third
  // exit finds nothing to leave and returns false.
  EXPECT_TRUE(vst3::EnterModule(&marker));
  EXPECT_TRUE(vst3::EnterModule(nullptr));
  EXPECT_EQ(vst3::ModuleHandle(), &marker);  // the first entry's handle stays
  EXPECT_TRUE(vst3::ExitModule());
  EXPECT_TRUE(vst3::ExitModule());
  EXPECT_EQ(vst3::ModuleHandle(), nullptr);
  EXPECT_FALSE(vst3::ExitModule());
}

}  // namespace

// This program is a module of its own for the factory's class data.
vst3::FactoryDescription vst3::DescribeModule() { return Describe(); }

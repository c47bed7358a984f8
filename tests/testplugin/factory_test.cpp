// The module as a host's scanner sees it: exports, factory, class information, instances.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/testplugin/test_gain_fixture.h"
#include "tests/host/concurrent_creation.h"

namespace testgain_host {
namespace {

TEST_F(TestGainHost, ExportsOnlyTheModuleEntryPoints) {
  // Each entry point must resolve to a symbol. The streamed name identifies the one that failed.
  for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"})
    EXPECT_NE(module->Symbol(name), nullptr) << name;
  // Framework internals stay hidden, so two modules in one host never share them.
  for (const char* name : {"_ZN4vst314DescribeModuleEv", "_ZN4vst311EnterModuleEPv", "_ZN4vst313Utf8ToUtf16ESt17basic_string_viewIcSt11char_traitsIcEE"})
    EXPECT_EQ(module->Symbol(name), nullptr) << name;
}

// Reads the factory information through the version-3 interface, then reads its single class three
// ways. The plain, extended and Unicode class information must agree on name, vendor and
// sub-categories.
TEST_F(TestGainHost, FactoryAndClassInformation) {
  auto factory3 = vst3::Ref<IPluginFactory3>::Query(module->Factory());
  ASSERT_TRUE(factory3);

  PFactoryInfo info{};
  ASSERT_EQ(factory3->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Halvorsk");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(factory3->countClasses(), 1);

  PClassInfo c1{};
  ASSERT_EQ(factory3->getClassInfo(0, &c1), kResultOk);
  EXPECT_STREQ(c1.category, "Audio Module Class");
  EXPECT_STREQ(c1.name, "Ulvaren Test Gain");
  EXPECT_EQ(c1.cardinality, 0x7FFFFFFF);
  // The Linux byte order: each word most-significant byte first.
  const unsigned char kBytes[16] = {0x7E, 0x57, 0xA1, 0x1D, 0x6A, 0x1E, 0x4F, 0x01,
                                    0x48, 0x6C, 0x76, 0x6B, 0x54, 0x47, 0x6E, 0x31};
  // Checks the identifier twice: the raw bytes against the table, then the hex text form. Both the
  // storage and the conversion therefore have to match.
  EXPECT_EQ(std::memcmp(c1.cid, kBytes, 16), 0);
  EXPECT_EQ(vst3::UidToString(c1.cid), "7E57A11D6A1E4F01486C766B54476E31");

  PClassInfo2 c2{};
  ASSERT_EQ(factory3->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(c2.classFlags, kSimpleModeSupported);
  EXPECT_STREQ(c2.subCategories, "Fx|Tools");
  EXPECT_STREQ(c2.vendor, "Halvorsk");  // empty class vendor: the factory's applies
  EXPECT_STREQ(c2.version, "0.4.11");
  EXPECT_STREQ(c2.sdkVersion, "VST 3.8.1");

  PClassInfoW cw{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &cw), kResultOk);
  EXPECT_EQ(Text(cw.name), "Ulvaren Test Gain");
  EXPECT_EQ(Text(cw.vendor), "Halvorsk");
  EXPECT_STREQ(cw.subCategories, "Fx|Tools");

  // Index 1 is past the only class, and -1 is below zero. A null output pointer is refused too,
  // and each of these answers kInvalidArgument.
  EXPECT_EQ(factory3->getClassInfo(1, &c1), kInvalidArgument);
  EXPECT_EQ(factory3->getClassInfo2(-1, &c2), kInvalidArgument);
  EXPECT_EQ(factory3->getClassInfoUnicode(0, nullptr), kInvalidArgument);
}

TEST_F(TestGainHost, SecondCallGivesTheSameFactoryWithOneMoreReference) {
  // Asking the module for its factory a second time must return the same object, not a new
  // factory.
  auto again = module->AcquireFactory();
  EXPECT_EQ(again.get(), module->Factory());
  // Two references are out (the module's and this one): one more, then back.
  EXPECT_EQ(again->addRef(), 3u);
  EXPECT_EQ(again->release(), 2u);
}

TEST_F(TestGainHost, WrongIdsAreRefused) {
  struct Case {
    const char* what;
    Uid cid;
    Uid iid;
  };
  const Case kCases[] = {
      {"unknown class", MakeUid(1, 2, 3, 4), IComponent::iid},
      {"class id in the Windows byte order", MakeUid(0x1DA1577E, 0x1E6A014F, 0x486C766B, 0x54476E31), IComponent::iid},
      {"interface the class lacks", kCid, IPluginFactory::iid},
  };
  for (const Case& c : kCases) {
    // Presets a non-null sentinel, so the check below proves that a failed call writes null rather
    // than leaving obj untouched.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_NE(module->Factory()->createInstance(c.cid.data(), c.iid.data(), &obj), kResultOk) << c.what;
    EXPECT_EQ(obj, nullptr) << c.what;
  }
  // A null output pointer is refused even when the class and interface are right.
  EXPECT_EQ(module->Factory()->createInstance(kCid.data(), IComponent::iid.data(), nullptr), kInvalidArgument);
}

TEST_F(TestGainHost, InstancesCreatedFromTwoThreadsAreDistinctAndWhole) {
  auto created = vst3::testhost::CreateFromThreads(module->Factory(), kCid.data(), 2, 50);
  // Every creation, from every thread, must succeed. Each returned processor is then checked and
  // released.
  EXPECT_EQ(created.failures, 0);
  std::vector<void*>& all = created.processors;
  for (void* p : all) {
    auto* processor = static_cast<IAudioProcessor*>(p);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    // The caller held exactly the one reference the factory handed over.
    EXPECT_EQ(processor->release(), 0u);
  }
  // Sorting puts equal pointers next to each other. adjacent_find then reaches the end only if
  // every instance was a distinct object.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

}  // namespace
}  // namespace testgain_host

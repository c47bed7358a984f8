// The module as a host's scanner sees it: factory, class information, instances.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/midi_mapping.h"
#include "framework/vst3/channel_context.h"
#include "tests/plugin/ulvaren_host_fixture.h"
#include "tests/host/concurrent_creation.h"

namespace ulvaren_host {
namespace {

// Factory and class records as a scanner reads them: one class, whose id is checked both as the
// raw bytes the factory fills in and as its text form.
TEST_F(UlvarenHost, FactoryAndClassInformation) {
  auto factory3 = vst3::Ref<IPluginFactory3>::Query(module->Factory());
  // Every later check goes through the third factory interface, so the test stops if it is not
  // answered.
  ASSERT_TRUE(factory3);
  PFactoryInfo info{};
  ASSERT_EQ(factory3->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Halvorsk");
  EXPECT_STREQ(info.email, "");
  EXPECT_EQ(info.flags, 16);
  ASSERT_EQ(factory3->countClasses(), 1);

  PClassInfo c1{};
  ASSERT_EQ(factory3->getClassInfo(0, &c1), kResultOk);
  EXPECT_STREQ(c1.category, "Audio Module Class");
  EXPECT_STREQ(c1.name, "Ulvaren");
  EXPECT_EQ(c1.cardinality, 0x7FFFFFFF);
  // Linux byte order: each of the four words most-significant byte first.
  const unsigned char kBytes[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                    0x48, 0x6C, 0x76, 0x6B, 0x48, 0x6C, 0x55, 0x6C};
  EXPECT_EQ(std::memcmp(c1.cid, kBytes, 16), 0);
  EXPECT_EQ(vst3::UidToString(c1.cid), "F2AEE70D00DE4F4E486C766B486C556C");

  // The second record and the Unicode record repeat the name, vendor and version, so all three
  // records must agree.
  PClassInfo2 c2{};
  ASSERT_EQ(factory3->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(c2.classFlags, 2u);
  EXPECT_STREQ(c2.subCategories, "Fx|Mastering");
  EXPECT_STREQ(c2.vendor, "Halvorsk");
  EXPECT_STREQ(c2.version, "0.4.11");
  EXPECT_STREQ(c2.sdkVersion, "VST 3.8.1");

  PClassInfoW cw{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &cw), kResultOk);
  EXPECT_EQ(Text(cw.name), "Ulvaren");
  EXPECT_EQ(Text(cw.version), "0.4.11");
}

TEST_F(UlvarenHost, SecondCallGivesTheSameFactoryWithOneMoreReference) {
  auto again = module->AcquireFactory();
  // The module holds one reference and again holds a second, so addRef answers 3 and release 2;
  // the equal pointers show the factory is one object and is not made anew on each call.
  EXPECT_EQ(again.get(), module->Factory());
  EXPECT_EQ(again->addRef(), 3u);
  EXPECT_EQ(again->release(), 2u);
}

TEST_F(UlvarenHost, InstancesCreatedFromTwoThreadsAreWholeAndReportNoLatency) {
  // Instances are created concurrently from two threads. Each processor's release must return 0,
  // so the test's reference is the last one.
  auto created = vst3::testhost::CreateFromThreads(module->Factory(), kCid.data(), 2, 6);
  EXPECT_EQ(created.failures, 0);
  std::vector<void*>& all = created.processors;
  for (void* p : all) {
    auto* processor = static_cast<IAudioProcessor*>(p);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    EXPECT_EQ(processor->release(), 0u);
  }
  // Once the pointers are sorted, no equal neighbours means no two creations returned the same
  // object.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// Each added interface must be answered and must lead back to the component's own FUnknown; the
// three references the queries add are released before the next case.
TEST_F(UlvarenInstance, AnswersTheInterfacesItAdds) {
  struct Case {
    const char* what;
    Uid iid;
  };
  const Case kCases[] = {{"gain reduction", Presonus::IGainReductionInfo::iid},
                         {"MIDI mapping", IMidiMapping::iid},
                         {"channel context", ChannelContext::IInfoListener::iid},
                         {"controller", IEditController::iid}};
  for (const auto& c : kCases) {
    void* obj = nullptr;
    ASSERT_EQ(instance->Component()->queryInterface(c.iid.data(), &obj), kResultOk) << c.what;
    // Every interface leads back to one object.
    void* unknown = nullptr;
    ASSERT_EQ(static_cast<FUnknown*>(obj)->queryInterface(FUnknown::iid.data(), &unknown), kResultOk);
    void* componentUnknown = nullptr;
    instance->Component()->queryInterface(FUnknown::iid.data(), &componentUnknown);
    EXPECT_EQ(unknown, componentUnknown) << c.what;
    static_cast<FUnknown*>(unknown)->release();
    static_cast<FUnknown*>(componentUnknown)->release();
    static_cast<FUnknown*>(obj)->release();
  }
  auto midi = vst3::Ref<IMidiMapping>::Query(instance->Component());
  ParamID id = 7;
  // Controller 7 on bus 0, channel 0 has no assignment, so the query answers kResultFalse.
  EXPECT_EQ(midi->getMidiControllerAssignment(0, 0, 7, &id), kResultFalse);
}

}  // namespace
}  // namespace ulvaren_host

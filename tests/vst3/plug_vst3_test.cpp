// IPlugVST3 in process: the track it keeps, processing set-up, the idle timer's places and the
// rule that its own ticks never overlap a host call, the editor view, and failures in plug-in code.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "framework/vst3/plug_vst3.h"
#include "tests/host/attribute_list.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/memory_stream.h"
#include "tests/host/process_block.h"
#include "tests/host/run_loop.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3::testhost;

// A view without a window that writes "open" and "close" into the plug's log, so the editor test
// can check OpenWindow's order against OnUIOpen.
class HeadlessView final : public iplug::IEditorView {
 public:
  explicit HeadlessView(std::vector<std::string>& log) : mLog(log) {}
  iplug::igraphics::IGraphics* AsGraphics() override { return reinterpret_cast<iplug::igraphics::IGraphics*>(this); }
  void* OpenWindow(void* parent) override {
    mLog.push_back("open");
    return parent;
  }
  void CloseWindow() override { mLog.push_back("close"); }
  void SetControlsFromDelegate(int, double) override {}

 private:
  std::vector<std::string>& mLog;
};

class Plug final : public iplug::IPlugVST3 {
 public:
  static iplug::Config MakeConfig() {
    // Two parameters, stereo in and out, an 880 by 628 editor resizable from 660 to 1760 wide and
    // 471 to 1256 high; the editor test checks getSize and checkSizeConstraint against these
    // numbers.
    return iplug::Config{.nParams = 2, .channelIOStr = "2-2", .plugHasUI = true, .plugWidth = 880, .plugHeight = 628,
                         .plugHostResize = true, .plugMinWidth = 660, .plugMaxWidth = 1760, .plugMinHeight = 471,
                         .plugMaxHeight = 1256};
  }
  Plug() : IPlugVST3(iplug::InstanceInfo{}, MakeConfig()) {
    GetParam(0)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    GetParam(1)->InitBool("On", true);
  }
  void InstallEditor() {
    // Until this runs mMakeGraphicsFunc is unset and createView("editor") returns null.
    mMakeGraphicsFunc = [this]() -> iplug::IEditorView* { return new HeadlessView(log); };
  }

  // inIdle stays set for the whole tick and the half-millisecond sleep widens it, so a host call
  // that lands inside a tick has a real chance of being counted.
  void OnIdle() override {
    inIdle = true;
    // A throw here leaves inIdle set; the failure test clears it by hand.
    if (throwEverywhere) throw std::runtime_error("idle");
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    ++ticks;
    inIdle = false;
  }
  void OnParamChange(int, iplug::EParamSource source, int sampleOffset) override {
    // Counts host-sourced changes, with a negative sample offset, that arrive while OnIdle is
    // running; the idle test drives setParamNormalized and expects none.
    if (source == iplug::kHost && sampleOffset < 0 && inIdle) ++overlaps;
  }
  void OnReset() override {
    // One entry per reset holding rate, block size and offline flag, so the set-up test can see
    // what each processing call left in effect.
    resets.push_back({GetSampleRate(), GetBlockSize(), GetRenderingOffline()});
  }
  void OnUIOpen() override { log.push_back("ui open"); }
  void OnUIClose() override { log.push_back("ui close"); }
  void ProcessBlock(double** in, double** out, int n) override {
    // When throwEverywhere is set, each overridden hook throws instead of deferring to IPlugVST3;
    // the failure test expects kInternalError at the host interface.
    if (throwEverywhere) throw std::runtime_error("block");
    IPlugVST3::ProcessBlock(in, out, n);
  }
  bool SerializeState(iplug::IByteChunk& chunk) const override {
    if (throwEverywhere) throw std::runtime_error("save");
    return IPlugVST3::SerializeState(chunk);
  }
  int UnserializeState(const iplug::IByteChunk& chunk, int pos) override {
    if (throwEverywhere) throw std::runtime_error("load");
    return IPlugVST3::UnserializeState(chunk, pos);
  }

  struct Reset {
    double rate;
    int block;
    bool offline;
  };
  std::vector<Reset> resets;
  std::vector<std::string> log;
  // The atomic members are written on the plug-in's idle thread and read on the test thread.
  std::atomic<bool> inIdle{false};
  std::atomic<int> ticks{0};
  std::atomic<int> overlaps{0};
  std::atomic<bool> throwEverywhere{false};
};

// One instance, initialised twice and torn down as Ardour does.
class PlugVST3 : public ::testing::Test {
 protected:
  // Both faces are initialised with the same context before the handler is set; TearDown undoes
  // these steps in reverse.
  void Start() {
    plug = new Plug;
    ASSERT_EQ(static_cast<IComponent*>(plug)->initialize(context.Unknown()), kResultOk);
    ASSERT_EQ(static_cast<IEditController*>(plug)->initialize(context.Unknown()), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  }
  void TearDown() override {
    // Skipped for a test that never called Start.
    if (plug == nullptr) return;
    plug->setComponentHandler(nullptr);
    static_cast<IEditController*>(plug)->terminate();
    static_cast<IComponent*>(plug)->terminate();
    // The final release must bring the count to zero, and the context must then hold no references
    // taken by the plug-in.
    EXPECT_EQ(static_cast<IComponent*>(plug)->release(), 0u);
    EXPECT_EQ(context.ForeignRefs(), 0u);
  }
  // Waits, boundedly, for the plug-in's own idle thread.
  void WaitForTicks(int atLeast) {
    // At most 500 polls of 2 ms, about a second; it returns either way and the caller's EXPECT
    // decides.
    for (int i = 0; i < 500 && plug->ticks.load() < atLeast; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  FakeHostContext context;
  RecordingComponentHandler handler;
  ManualRunLoop hostLoop;
  Plug* plug = nullptr;
};

TEST_F(PlugVST3, KeepsTheTrackTheHostDescribes) {
  Start();
  auto listener = vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug));
  ASSERT_TRUE(listener);
  EXPECT_FALSE(plug->HasChannelContext());
  struct Case {
    std::string name;  // empty: not in the list
    int64 index;       // < 0: not in the list
    int64 color;       // < 0: not in the list
    std::string keptName;
    int keptIndex;
    uint32 keptColor;
  };
  const std::string longName(200, 'x');
  const Case kCases[] = {
      {"Bass", 3, 0xFF112233, "Bass", 3, 0xFF112233u},
      {"Gitarre \xC3\xBC", 12, 0, "Gitarre \xC3\xBC", 12, 0u},
      {"", -1, -1, "", 0, 0u},  // what a list no longer holds is forgotten
      {longName, 1, 0x80FFFFFF, std::string(127, 'x'), 1, 0x80FFFFFFu},
  };
  for (const Case& c : kCases) {
    AttributeList list;
    if (!c.name.empty()) list.SetText(ChannelContext::kChannelNameKey, c.name);
    if (c.index >= 0) list.setInt(ChannelContext::kChannelIndexKey, c.index);
    if (c.color >= 0) list.setInt(ChannelContext::kChannelColorKey, c.color);
    // Ardour's length key is wrong; it must not matter.
    list.setInt(ChannelContext::kChannelNameLengthKey, 3);
    ASSERT_EQ(listener->setChannelContextInfos(&list), kResultOk);
    EXPECT_TRUE(plug->HasChannelContext());
    EXPECT_EQ(plug->GetChannelName(), c.keptName);
    EXPECT_EQ(plug->GetChannelIndex(), c.keptIndex);
    EXPECT_EQ(plug->GetChannelColor(), c.keptColor);
  }
  // A null list is refused and leaves the kept track alone.
  EXPECT_EQ(listener->setChannelContextInfos(nullptr), kInvalidArgument);
}

TEST_F(PlugVST3, SetUpAndStopOfProcessingReachOnReset) {
  Start();
  ProcessSetup setup{kOffline, kSample64, 512, 96000.0};
  ASSERT_EQ(plug->setupProcessing(&setup), kResultOk);
  ASSERT_EQ(plug->setProcessing(1), kResultOk);
  ASSERT_EQ(plug->setProcessing(0), kResultOk);
  setup = {kRealtime, kSample32, 64, 44100.0};
  ASSERT_EQ(plug->setupProcessing(&setup), kResultOk);
  // Three resets: the first setupProcessing, the stop, and the second setupProcessing; starting
  // with setProcessing(1) added none.
  ASSERT_EQ(plug->resets.size(), 3u);
  EXPECT_EQ(plug->resets[0].rate, 96000.0);
  EXPECT_EQ(plug->resets[0].block, 512);
  EXPECT_TRUE(plug->resets[0].offline);
  EXPECT_TRUE(plug->resets[1].offline);  // the stop keeps the set-up
  EXPECT_EQ(plug->resets[2].rate, 44100.0);
  EXPECT_EQ(plug->resets[2].block, 64);
  EXPECT_FALSE(plug->resets[2].offline);
}

TEST_F(PlugVST3, OwnIdleTicksNeverOverlapAHostCall) {
  Start();  // no run loop anywhere: the plug-in ticks on a thread of its own
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  int calls = 0;
  while (std::chrono::steady_clock::now() < end) {
    // Alternates 0.75 and 0.25 every 200 microseconds for 300 ms, so host calls come far more
    // often than idle ticks and any overlap would show.
    ASSERT_EQ(plug->setParamNormalized(0, (calls++ % 2) ? 0.25 : 0.75), kResultOk);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  WaitForTicks(3);
  EXPECT_GE(plug->ticks.load(), 3);
  EXPECT_EQ(plug->overlaps.load(), 0);
  // After the last terminate no tick comes any more.
  plug->setComponentHandler(nullptr);
  static_cast<IEditController*>(plug)->terminate();
  static_cast<IComponent*>(plug)->terminate();
  const int ticks = plug->ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // Sixty milliseconds with no new tick after the last terminate.
  EXPECT_EQ(plug->ticks.load(), ticks);
  // Initialises again so that TearDown, which terminates both faces once more, finds the state it
  // expects.
  ASSERT_EQ(static_cast<IComponent*>(plug)->initialize(context.Unknown()), kResultOk);
  ASSERT_EQ(static_cast<IEditController*>(plug)->initialize(context.Unknown()), kResultOk);
}

TEST_F(PlugVST3, EditorViewOpensTheEditorAndTakesTheIdleTimerToItsFrame) {
  context.OfferRunLoop(&hostLoop);
  Start();
  // createView returns null before InstallEditor, and afterwards for any name other than "editor".
  EXPECT_EQ(plug->createView("editor"), nullptr);  // no graphics layer installed yet
  plug->InstallEditor();
  EXPECT_EQ(plug->createView("other"), nullptr);
  auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse);
  ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right - size.left, 880);
  EXPECT_EQ(size.bottom - size.top, 628);
  EXPECT_EQ(view->canResize(), kResultTrue);
  ViewRect wanted{0, 0, 5000, 10};
  ASSERT_EQ(view->checkSizeConstraint(&wanted), kResultOk);
  // The 5000 width is clamped down to the maximum of 1760 and the height of 10 is raised to the
  // minimum of 471.
  EXPECT_EQ(wanted.right, 1760);
  EXPECT_EQ(wanted.bottom, 471);

  ManualRunLoop frameLoop;
  RecordingPlugFrame frame;
  frame.OfferRunLoop(&frameLoop);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  int parent = 0;
  // Even with a frame set, an unsupported platform type is refused.
  EXPECT_EQ(view->attached(&parent, "HWND"), kInvalidArgument);
  ASSERT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(plug->log, (std::vector<std::string>{"open", "ui open"}));
  // With a frame that offers its own run loop, the idle timer moves there and the host loop holds
  // none.
  EXPECT_EQ(hostLoop.TimerCount(), 0u);
  EXPECT_EQ(frameLoop.TimerCount(), 1u);
  frameLoop.Advance(40);
  // Forty milliseconds of frame-loop time give two ticks, one per 20 ms interval.
  EXPECT_EQ(plug->ticks.load(), 2);

  // The editor asks for a new size: the host's frame is asked first.
  EXPECT_TRUE(plug->EditorResize(1000, 700));
  ASSERT_EQ(frame.Resizes().size(), 1u);
  EXPECT_EQ(frame.Resizes()[0].right, 1000);
  EXPECT_EQ(frame.Resizes()[0].bottom, 700);
  ViewRect hostSize{0, 0, 990, 690};
  // The host may grant less than was asked for; onSize's 990 by 690 becomes the editor size, not
  // the requested 1000 by 700.
  ASSERT_EQ(view->onSize(&hostSize), kResultOk);
  EXPECT_EQ(plug->GetEditorWidth(), 990);
  EXPECT_EQ(plug->GetEditorHeight(), 690);

  ASSERT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(plug->log.back(), "close");
  // Removing the view closes the editor and moves the idle timer back to the host's loop, where 20
  // ms gives one more tick.
  EXPECT_EQ(frameLoop.TimerCount(), 0u);
  EXPECT_EQ(hostLoop.TimerCount(), 1u);
  hostLoop.Advance(20);
  EXPECT_EQ(plug->ticks.load(), 3);
  ASSERT_EQ(view->setFrame(nullptr), kResultOk);
  view.Reset();
  // After the frame is cleared and the view dropped, neither the frame nor its loop holds a
  // reference taken by the plug-in.
  EXPECT_EQ(frame.ForeignRefs(), 0u);
  EXPECT_EQ(frameLoop.ForeignRefs(), 0u);
}

TEST_F(PlugVST3, FailuresInPluginCodeNeverReachTheHost) {
  Start();
  ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
  ASSERT_EQ(plug->setupProcessing(&setup), kResultOk);
  ASSERT_EQ(plug->setProcessing(1), kResultOk);
  plug->throwEverywhere = true;
  MemoryStream saved;
  // getState, setState and processing each report kInternalError rather than letting the exception
  // out.
  EXPECT_EQ(static_cast<IComponent*>(plug)->getState(&saved), kInternalError);
  // Twenty zero bytes, so setState has something to hand to UnserializeState.
  MemoryStream state(0, std::vector<std::uint8_t>(20, 0));
  EXPECT_EQ(static_cast<IComponent*>(plug)->setState(&state), kInternalError);
  Planar<float> out;
  EXPECT_EQ(Render(plug, Planar<float>(2, std::vector<float>(64, 0.5f)), 2, out).firstError, kInternalError);
  // The idle thread survives a throwing OnIdle and keeps ticking.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  plug->throwEverywhere = false;
  // The throwing OnIdle left inIdle set; it is cleared so that later host calls are not counted as
  // overlaps.
  plug->inIdle = false;
  WaitForTicks(1);
  EXPECT_GE(plug->ticks.load(), 1);
  ASSERT_EQ(plug->setProcessing(0), kResultOk);
}

}  // namespace

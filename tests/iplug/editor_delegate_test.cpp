/*
 * Drives a RecordingPlugin through parameter changes from the UI, the editor delegate and the
 * host, through opening and closing its editor, through editor resizing and through message boxes.
 * Each test compares the log the plug-in records with the expected calls in order. Each entry
 * names a call with its parameter index, source and value, so the order shows which side hears a
 * change first and which never hears it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/iplug/recording_plugin.h"

namespace iplug {
namespace {

using test_support::Log;
using test_support::RecordingPlugin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EditorDelegate, AChangeFromTheUIIsOneHostGestureInOrder) {
  Log log;
  RecordingPlugin plug(log);
  // Between begin and end, each value sent logs the host's value first, then the change and ui
  // entries, all tagged kUI.
  plug.BeginInformHostOfParamChangeFromUI(0);
  plug.SendParameterValueFromUI(0, 0.75);
  plug.SendParameterValueFromUI(0, 0.77);  // 6.48 dB: the step only rounds stepped parameters
  plug.EndInformHostOfParamChangeFromUI(0);
  EXPECT_THAT(log, ElementsAre("begin 0", "value 0 0.750000", "change 0 kUI", "ui 0 kUI", "value 0 0.770000",
                               "change 0 kUI", "ui 0 kUI", "end 0"));
  // Parameter 0 maps normalized values linearly, 24 per unit from 0 at 0.5, so 0.77 gives (0.77 -
  // 0.5) x 24 = 6.48.
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 6.48);

  // The host hears the stored value: a stepped parameter sends its rounded position.
  log.clear();
  plug.SendParameterValueFromUI(2, 0.8);
  EXPECT_THAT(log, ElementsAre("value 2 1.000000", "change 2 kUI", "ui 2 kUI"));
  log.clear();
  // Indices outside the parameter list are ignored without a log entry.
  plug.SendParameterValueFromUI(99, 0.5);
  plug.SendParameterValueFromUI(-1, 0.5);
  EXPECT_THAT(log, IsEmpty());
}

TEST(EditorDelegate, ADelegateChangeUpdatesTheEditorWithoutTellingTheHost) {
  Log log;
  RecordingPlugin plug(log);
  plug.InstallEditor();
  int window = 0;
  ASSERT_NE(plug.OpenWindow(&window), nullptr);
  log.clear();

  // The flag says whether the value is already normalized: 6.0 reaches the controls as 0.75 on
  // parameter 0's scale, while 0.0 on parameter 1 passes as given.
  plug.SendParameterValueFromDelegate(0, 6.0, false);
  plug.SendParameterValueFromDelegate(1, 0.0, true);
  EXPECT_THAT(log, ElementsAre("controls 0 0.750000", "ui 0 kDelegate", "controls 1 0.000000", "ui 1 kDelegate"));
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 0.0);  // mirrored only; the parameter keeps its value

  log.clear();
  plug.GetParam(2)->Set(2.0);
  // Sends every parameter's current normalized value in index order; parameter 2, set to 2.0,
  // reaches the controls as 1.0.
  plug.SendCurrentParamValuesFromDelegate();
  EXPECT_THAT(log, ElementsAre("controls 0 0.500000", "ui 0 kDelegate", "controls 1 1.000000", "ui 1 kDelegate",
                               "controls 2 1.000000", "ui 2 kDelegate"));
}

TEST(EditorDelegate, HostChangesReachTheEditorButAreNotEchoed) {
  Log log;
  RecordingPlugin plug(log);
  plug.InstallEditor();
  int window = 0;
  plug.OpenWindow(&window);
  log.clear();

  plug.SetParameterFromHost(0, 0.25);
  plug.SetParameterFromHost(0, 0.25);  // unchanged: nothing
  EXPECT_THAT(log, ElementsAre("change 0 kHost", "controls 0 0.250000", "ui 0 kHost"));
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), -6.0);

  // From the audio thread: the processing side hears it at once, the editor at the next idle
  // tick, once however often the value moved.
  log.clear();
  // The third argument is logged after @.
  plug.SetParameterFromHostProcessing(2, 1.0, 17);
  plug.SetParameterFromHostProcessing(2, 0.5, 40);
  plug.SetParameterFromHostProcessing(1, 1.0, 0);  // already on: nothing
  EXPECT_THAT(log, ElementsAre("change 2 kHost @17", "change 2 kHost @40"));
  log.clear();
  // The tick hands the editor only the latest value, 0.5, and the next tick has nothing pending
  // for it.
  plug.OnTimerTick();
  EXPECT_THAT(log, ElementsAre("controls 2 0.500000", "ui 2 kHost", "idle"));
  log.clear();
  plug.OnTimerTick();
  EXPECT_THAT(log, ElementsAre("idle"));
}

TEST(EditorDelegate, OpeningAndClosingTheEditor) {
  Log log;
  RecordingPlugin plug(log);
  int window = 0;
  EXPECT_EQ(plug.OpenWindow(&window), nullptr);  // no make-graphics function yet
  EXPECT_THAT(log, IsEmpty());

  plug.InstallEditor();
  // Opening returns the window it was given. It logs graphics creation, layout, the window and
  // OnUIOpen in that order, then every parameter's current value sent to the controls.
  EXPECT_EQ(plug.OpenWindow(&window), &window);
  EXPECT_NE(plug.GetUI(), nullptr);
  EXPECT_THAT(log, ElementsAre("make graphics", "layout on GetUI", "window open", "OnUIOpen", "controls 0 0.500000",
                               "ui 0 kDelegate", "controls 1 1.000000", "ui 1 kDelegate", "controls 2 0.000000",
                               "ui 2 kDelegate"));
  log.clear();
  plug.CloseWindow();
  EXPECT_THAT(log, ElementsAre("OnUIClose", "window close", "view destroyed"));
  EXPECT_EQ(plug.GetUI(), nullptr);
  log.clear();
  plug.CloseWindow();
  // With no editor open, a delegate send skips the controls and reaches only the ui entry.
  plug.SendParameterValueFromDelegate(0, 0.5, true);
  EXPECT_THAT(log, ElementsAre("ui 0 kDelegate"));

  // A window that cannot be made leaves no editor behind and no OnUIOpen.
  log.clear();
  plug.InstallEditor(false);
  EXPECT_EQ(plug.OpenWindow(&window), nullptr);
  EXPECT_EQ(plug.GetUI(), nullptr);
  // The view is destroyed right after the failed window open, and GetUI stays null.
  EXPECT_THAT(log, ElementsAre("make graphics", "layout on GetUI", "window open", "view destroyed"));
}

TEST(EditorDelegate, EditorSizeLimitsAndResizes) {
  Log log;
  RecordingPlugin plug(log);
  EXPECT_EQ(plug.GetEditorWidth(), 880);
  EXPECT_EQ(plug.GetEditorHeight(), 628);

  struct Case {
    int w, h;
    bool ok;
    int expectedW, expectedH;
  };
  // The editor may range from 660x471 to 1760x1256, which is 0.75 and 2 times the default 880x628.
  // Each side out of range is clamped on its own and any clamp returns false, so 1000x300 keeps
  // its width and gets height 471.
  const Case kCases[] = {{880, 628, true, 880, 628},    {660, 471, true, 660, 471}, {1760, 1256, true, 1760, 1256},
                         {600, 400, false, 660, 471},   {2000, 2000, false, 1760, 1256}, {1000, 300, false, 1000, 471}};
  for (const auto& c : kCases) {
    int w = c.w, h = c.h;
    EXPECT_EQ(plug.ConstrainEditorResize(w, h), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(w, c.expectedW);
    EXPECT_EQ(h, c.expectedH);
  }

  // Only a resize flagged true asks the host, so one host resize is logged, but both calls set the
  // editor's size.
  EXPECT_TRUE(plug.EditorResizeFromUI(1320, 942, true));
  EXPECT_TRUE(plug.EditorResizeFromUI(990, 706, false));
  EXPECT_THAT(log, ElementsAre("host resize 1320x942"));
  EXPECT_EQ(plug.GetEditorWidth(), 990);
  plug.OnParentWindowResize(1100, 785);
  EXPECT_EQ(plug.GetEditorHeight(), 785);
}

TEST(MessageBoxService, AnswersComeFromTheResponderOrNotAtAll) {
  Log log;
  RecordingPlugin plug(log);
  // With no responder installed, a box gets no answer.
  EXPECT_EQ(plug.ShowMessageBox("Replace it?", "Save preset", kMB_YESNO), kNoResult);

  std::vector<std::string> shown;
  std::vector<EMsgBoxResult> script = {kYES, kNO, kOK, kYES};
  plug.GetMessageBoxService().SetResponder([&](const MessageBoxRequest& r) {
    // Records the caption, the text and the box type's numeric value, then answers with the next
    // scripted result.
    shown.push_back(std::string(r.caption) + ": " + r.text + " (" + std::to_string(r.type) + ")");
    const EMsgBoxResult answer = script.front();
    script.erase(script.begin());
    return answer;
  });
  std::vector<EMsgBoxResult> completed;
  const auto completion = [&](EMsgBoxResult r) { completed.push_back(r); };

  struct Case {
    EMsgBoxType type;
    EMsgBoxResult expected;
  };
  // The scripted kOK answers a yes/no box, and kYES an OK box: neither is a button of the box.
  const Case kCases[] = {{kMB_YESNO, kYES}, {kMB_YESNO, kNO}, {kMB_YESNO, kNoResult}, {kMB_OK, kNoResult}};
  for (const auto& c : kCases) EXPECT_EQ(plug.ShowMessageBox("t", "c", c.type, completion), c.expected);
  // The completion receives the same result that ShowMessageBox returns, kNoResult included.
  EXPECT_EQ(completed, (std::vector<EMsgBoxResult>{kYES, kNO, kNoResult, kNoResult}));
  EXPECT_EQ(shown.front(), "c: t (4)");

  // The responder an editor installed goes when the editor closes.
  plug.InstallEditor();
  int window = 0;
  plug.OpenWindow(&window);
  plug.GetMessageBoxService().SetResponder([](const MessageBoxRequest&) { return kOK; });
  EXPECT_EQ(plug.ShowMessageBox("Could not load the preset: x", "Load preset", kMB_OK), kOK);
  plug.CloseWindow();
  EXPECT_EQ(plug.ShowMessageBox("Could not load the preset: x", "Load preset", kMB_OK), kNoResult);
}

}  // namespace
}  // namespace iplug

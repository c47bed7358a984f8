// The SMOOTHER panel's node chips, node readout, CUT readout and DELTA latch on the real plug-in's
// open editor: presses and typed values go through the graphics layer, the host's begin / perform /
// end land in the component handler, and the plug-in's own parameters, attenuation and DELTA view
// feed what the controls show.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/igraphics/text_entry.h"
#include "tests/editor/controls_test_support.h"
#include "tests/plugin/layout/node_controls_editor.h"
#include "tests/support/private_data_folder.h"

namespace ulvaren_local {
namespace {

using namespace ulvaren::plugin;
using halvorsk::controls::test::Key;
using halvorsk::controls::test::kLeft;
using halvorsk::controls::test::kRight;
using halvorsk::controls::test::Typed;
using iplug::igraphics::kVK_BACK;
using iplug::igraphics::kVK_RETURN;

class NodeControls : public NodeControlsEditor {
 protected:
  // Each case of a table on an instance of its own.
  void Fresh() {
    Destroy();
    Make();
    OpenNodeEditor();
  }
  // A click on row's field, its pre-filled text erased, text typed as one key and Return; the
  // handler then holds only what the completion sent.
  std::string TypeIntoField(int row, const std::string& text) {
    const IRECT box = readout->FieldBox(row);
    Click(box.MW(), box.MH());
    if (!ui->IsTextEntryOpen()) {
      ADD_FAILURE() << "no entry for row " << row;
      return {};
    }
    const std::string prefilled = ui->GetTextEntry()->GetString();
    handler.Clear();
    for (int i = 0; i < 20; ++i) ui->OnKeyDown(Key(kVK_BACK));
    ui->OnKeyDown(Typed(text));
    ui->OnKeyDown(Key(kVK_RETURN));
    return prefilled;
  }
};

TEST_F(NodeControls, AChipClickSelectsItsNodeAndTheNextSwitchesIt) {
  struct Press {
    float x;
    IMouseMod mod = kLeft;
    bool doubleClick = false;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;  // node 2 selected before them
    int selected;                // after them
    std::vector<double> sentOn;  // the selected node's On, one gesture each
  };
  const float chip4 = ChipX(3);
  const Case kCases[] = {
      {"a click on chip 4 selects node 4, nothing sent", {{chip4}}, 3, {}},
      {"a second click switches node 4 off", {{chip4}, {chip4}}, 3, {0.0}},
      {"a third switches it on", {{chip4}, {chip4}, {chip4}}, 3, {0.0, 1.0}},
      {"a double-click on chip 4 selects, then switches", {{chip4}, {chip4, kLeft, true}}, 3, {0.0}},
      {"the right button selects and switches too", {{chip4, kRight}, {chip4, kRight}}, 3, {0.0}},
      {"the selected chip 2 switches at once", {{ChipX(1)}}, 1, {0.0}},
      {"the 6 px gap after chip 1: nothing", {{kChipsBounds.L + 44.0f}, {kChipsBounds.L + 49.9f}}, 1, {}},
      {"chip 2 begins right after the gap", {{kChipsBounds.L + 50.0f}}, 1, {0.0}},
      {"chip 1's last pixel", {{kChipsBounds.L + 43.9f}}, 0, {}},
  };
  for (const Case& c : kCases) {
    Fresh();
    chips->SelectNode(1);
    for (const Press& p : c.presses) {
      if (p.doubleClick) {
        ui->OnMouseDblClick(p.x, ChipY(), p.mod);
        Release(p.x, ChipY(), p.mod);
      } else {
        Click(p.x, ChipY(), p.mod);
      }
    }
    EXPECT_EQ(chips->GetSelectedNode(), c.selected) << c.name;
    const int on = NodeOnParam(c.selected);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.sentOn.size(); ++i) expected.insert(expected.end(), {"begin", "perform", "end"});
    EXPECT_EQ(EditsOf(on), expected) << c.name;
    EXPECT_EQ(EditCount(), int(expected.size())) << c.name;  // no other parameter
    if (!c.sentOn.empty()) {
      EXPECT_EQ(LastSent(on), c.sentOn.back()) << c.name;
      EXPECT_EQ(Plain(on), c.sentOn.back()) << c.name;
    }
    EXPECT_TRUE(GesturesAreWellFormed(handler.Calls())) << c.name;
  }
}

TEST_F(NodeControls, ChipLabelsShowTheNodeFrequencies) {
  struct Case {
    double hz;
    const char* label;
  };
  const Case kCases[] = {{20, "20"},    {800, "800"},    {999.6, "1000"}, {1000, "1k"},    {1040, "1k"},
                         {1060, "1.1k"}, {2500, "2.5k"}, {9990, "10k"},   {12000, "12k"}, {20000, "20k"}};
  for (const Case& c : kCases) {
    // The exact value, as a restored state gives it (a host's normalised 1000 Hz lands a hair below).
    plug->GetParam(NodeFreqParam(2))->Set(c.hz);
    const std::vector<std::string> labels = TextsOf(chips);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[2], c.label) << c.hz;
  }
}

TEST_F(NodeControls, TheSelectionIsSharedByChipsReadoutAndDisplay) {
  // The display's selected node wears a white ring of radius 10 at its handle.
  const auto displayRingX = [this] {
    for (const DrawCall& c : Frame(display))
      if (c.op == EDrawOp::DrawCircle && c.color == kWhite && c.args[2] == 10.0f) return c.args[0];
    return -1.0f;
  };
  // The chips' white ring lies 1 px outside the selected chip.
  const auto chipRingLeft = [this] {
    for (const DrawCall& c : Frame(chips))
      if (c.op == EDrawOp::DrawRoundRect && c.color == kWhite) return c.rect.L;
    return -1.0f;
  };
  EXPECT_EQ(TextsOf(readout).front(), "NODE 4");
  EXPECT_FLOAT_EQ(chipRingLeft(), kChipsBounds.L + 150.0f - 1.0f);

  Click(ChipX(1), ChipY());
  EXPECT_EQ(TextsOf(readout).front(), "NODE 2");
  EXPECT_FLOAT_EQ(displayRingX(), NodeX(1));
  EXPECT_FLOAT_EQ(chipRingLeft(), kChipsBounds.L + 50.0f - 1.0f);

  // A click on node 6's handle in the display moves the chips' ring and the readout with it.
  Click(NodeX(5), NodeY(5));
  EXPECT_EQ(TextsOf(readout).front(), "NODE 6");
  EXPECT_FLOAT_EQ(chipRingLeft(), kChipsBounds.L + 250.0f - 1.0f);
  EXPECT_EQ(EditCount(), 4);  // the display's press: an empty gesture of Freq and one of Threshold
}

TEST_F(NodeControls, ReadoutShowsTheSelectedNodesDisplayTexts) {
  EXPECT_EQ(TextsOf(readout), (std::vector<std::string>{"NODE 4", "2.50 kHz", "+12.0 dB", "Q 1.0", "100 %"}));
  SetPlain(NodeFreqParam(3), 800.0);
  SetPlain(NodeThresholdParam(3), 0.5);
  SetPlain(NodeQParam(3), 2.349);
  SetPlain(NodeDepthParam(3), 37.0);
  EXPECT_EQ(TextsOf(readout), (std::vector<std::string>{"NODE 4", "800 Hz", "+0.5 dB", "Q 2.3", "37 %"}));
}

TEST_F(NodeControls, TypedValuesReachTheHostAsOneGesture) {
  struct Case {
    const char* name;
    int row;
    const char* typed;
    const char* prefilled;
    int param;
    double expected;
    double before = 0.0;  // the parameter's value first (0: its default)
  };
  const Case kCases[] = {
      {"Q 2", 2, "2", "1.00", NodeQParam(3), 2.0},
      {"a k counts only in Freq", 2, "2k", "1.00", NodeQParam(3), 2.0},
      {"Q stops at the top of its range", 2, "50", "1.00", NodeQParam(3), 8.0},
      {"Freq takes a k", 0, "2.5k", "800 Hz", NodeFreqParam(3), 2500.0, 800.0},
      {"Threshold", 1, "6", "+12.0 dB", NodeThresholdParam(3), 6.0},
      {"Depth", 3, "37.5", "100 %", NodeDepthParam(3), 37.5},
  };
  for (const Case& c : kCases) {
    Fresh();
    if (c.before != 0.0) plug->GetParam(c.param)->Set(c.before);
    EXPECT_EQ(TypeIntoField(c.row, c.typed), c.prefilled) << c.name;
    EXPECT_FALSE(ui->IsTextEntryOpen()) << c.name;
    EXPECT_EQ(EditsOf(c.param), (std::vector<std::string>{"begin", "perform", "end"})) << c.name;
    EXPECT_EQ(EditCount(), 3) << c.name;
    EXPECT_NEAR(Plain(c.param), c.expected, 1e-9 * c.expected) << c.name;
  }
}

TEST_F(NodeControls, TypedTextThatIsNoNumberSendsNothingAndOtherTextOnlyClampedNumbers) {
  constexpr double kNothing = -1.0;
  struct Case {
    const char* typed;
    double freq, q;  // what Freq and Q become; kNothing: nothing is sent
  };
  const Case kCases[] = {
      {"abc", kNothing, kNothing},
      {"", kNothing, kNothing},
      {"k", kNothing, kNothing},
      {"\xFF\xFE", kNothing, kNothing},
      {"2kk", 2000.0, 2.0},
      {"\xE2\x88\x92" "0", 20.0, 0.3},  // U+2212 minus: the bottom of each range
      {"1e999", 20.0, 1.0},             // reads 1
      {"1234567890123456", 20000.0, 8.0},
  };
  for (const Case& c : kCases) {
    for (int row : {0, 2}) {
      const int param = row == 0 ? NodeFreqParam(3) : NodeQParam(3);
      const double expected = row == 0 ? c.freq : c.q;
      Fresh();
      const double before = Plain(param);
      TypeIntoField(row, c.typed);
      EXPECT_FALSE(ui->IsTextEntryOpen()) << c.typed << ", row " << row;
      if (expected == kNothing) {
        EXPECT_EQ(EditCount(), 0) << c.typed << ", row " << row;
        EXPECT_EQ(Plain(param), before) << c.typed << ", row " << row;
      } else {
        EXPECT_EQ(EditsOf(param), (std::vector<std::string>{"begin", "perform", "end"})) << c.typed;
        EXPECT_NEAR(Plain(param), expected, 1e-9 * expected) << c.typed << ", row " << row;
      }
    }
  }
  // The entry takes 16 characters: a 17th is not typed.
  Fresh();
  const IRECT box = readout->FieldBox(0);
  Click(box.MW(), box.MH());
  for (int i = 0; i < 20; ++i) ui->OnKeyDown(Key(kVK_BACK));
  ui->OnKeyDown(Typed("12345678901234567"));
  ASSERT_TRUE(ui->IsTextEntryOpen());
  EXPECT_EQ(ui->GetTextEntry()->GetString(), "1234567890123456");
}

TEST_F(NodeControls, CutShowsTheAttenuationTheDisplaysLastReadingLeft) {
  Start();
  PlaceNode(3, 1000.0, 0.0);
  SetPlain(kSmootherDepth, 100.0);
  Planar<double> tone(2, std::vector<double>(24000));
  for (std::size_t i = 0; i < tone[0].size(); ++i)
    tone[0][i] = tone[1][i] = 0.5 * std::sin(2.0 * 3.141592653589793 * 1000.0 * double(i) / 48000.0);
  Run(tone);
  // Attached before the display, the readout shows what the display's previous frame read.
  EXPECT_EQ(TextsOf(cut), (std::vector<std::string>{"CUT", "0.0 dB"}));
  const float cutDb = plug->GetMaxAttenuation();
  ASSERT_GT(cutDb, 1.0f);
  const std::vector<std::string> texts = TextsOf(cut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].substr(0, 3), "\xE2\x88\x92");
  EXPECT_NEAR(std::strtod(texts[1].c_str() + 3, nullptr), cutDb, 0.05) << texts[1];
  EXPECT_EQ(texts[1].substr(texts[1].size() - 3), " dB");
  EXPECT_TRUE(cut->GetIgnoreMouse());
}

TEST_F(NodeControls, DeltaClickedListensToWhatTheSmootherRemoves) {
  constexpr std::size_t kFrames = 9600;
  constexpr std::size_t kFadeFrames = 960;  // the DELTA switch's 20 ms fade
  Planar<double> in(2, std::vector<double>(kFrames));
  for (std::size_t i = 0; i < kFrames; ++i) {
    const double tone = 0.5 * std::sin(2.0 * 3.141592653589793 * 1000.0 * double(i) / 48000.0);
    const double noise = 0.05 * std::sin(double(i) * 1.7) * std::sin(double(i) * 0.37);
    in[0][i] = tone + noise;
    in[1][i] = tone - noise;
  }
  // Only the Smoother at work, without latency.
  const auto prepare = [this] {
    for (int p : {kWidthActive, kLimiterActive, kLimiterLookahead, kLimiterTruePeak}) SetPlain(p, 0.0);
    SetPlain(kSmootherDepth, 100.0);
    SetPlain(kSmootherAttack, 0.5);
    for (int n = 0; n < 6; ++n) SetPlain(NodeThresholdParam(n), 0.0);
    Start();
  };
  prepare();
  const Planar<double> heard = Run(in);

  Fresh();
  const auto lit = [this] {
    for (const DrawCall& c : Frame(delta))
      if (c.op == EDrawOp::FillRoundRect) return c.color == accent.WithAlpha(77) && c.rect == kDeltaBounds;
    return false;
  };
  EXPECT_FALSE(plug->IsDeltaView());
  EXPECT_FALSE(lit());
  Click(kDeltaBounds.MW(), kDeltaBounds.MH());
  EXPECT_TRUE(plug->IsDeltaView());
  EXPECT_TRUE(lit());
  EXPECT_EQ(EditCount(), 0);

  prepare();
  const Planar<double> removed = Run(in);
  double largest = 0.0;
  for (int c = 0; c < 2; ++c) {
    for (std::size_t i = kFadeFrames; i < kFrames; ++i) {
      ASSERT_NEAR(heard[c][i] + removed[c][i], in[c][i], 1e-7) << c << " " << i;
      largest = std::max(largest, std::fabs(removed[c][i]));
    }
  }
  EXPECT_GT(largest, 1e-3);
  // The display shows the removed part: its area in the DELTA fill.
  bool deltaArea = false;
  for (const DrawCall& c : Frame(display)) deltaArea |= c.op == EDrawOp::PathFill && c.color == IColor(51, 250, 250, 250);
  EXPECT_TRUE(deltaArea);

  // The latch outlives the editor, a restored state and a loaded preset; a new instance starts off.
  Reopen();
  EXPECT_TRUE(plug->IsDeltaView());
  EXPECT_TRUE(lit());
  Restore(2);
  EXPECT_TRUE(plug->IsDeltaView());
  {
    ulvaren::testing::PrivateDataFolder data("node-controls");
    plug->SavePreset("delta", false);
    Click(kDeltaBounds.MW(), kDeltaBounds.MH());
    EXPECT_FALSE(plug->IsDeltaView());
    EXPECT_FALSE(lit());
    plug->LoadPresetByName("delta");
    EXPECT_EQ(Plain(kSmootherDepth), 100.0);  // the preset did load
    EXPECT_FALSE(plug->IsDeltaView());
  }
  Click(kDeltaBounds.MW(), kDeltaBounds.MH());
  EXPECT_TRUE(plug->IsDeltaView());
  Fresh();
  EXPECT_FALSE(plug->IsDeltaView());
  EXPECT_FALSE(lit());
}

}  // namespace
}  // namespace ulvaren_local

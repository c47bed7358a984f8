// The shades of the real plug-in's editor: whichever way a switch changes (host automation, a
// click in the editor, a preset load, a state restore), its shade dims exactly its rectangles by
// 173/255 toward the main panel's grey and changes nothing else; True Peak locks the LOOKAHEAD
// pill and shows its note; a click through a shade still reaches the control beneath.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/plugin/layout/control_tags.h"
#include "tests/plugin/layout/ulvaren_layout_fixture.h"

namespace ulvaren_local {
namespace {

using iplug::igraphics::ITextControl;
using iplug::igraphics::test::Near;

// Shades in design pixels as left, top, right, bottom. The Smoother's shade is two rectangles, and
// the Bypass shade spans the window from y 96 down, taking in every other shade's area.
constexpr IRECT kSmootherDisplayShade{28, 144, 852, 360};
constexpr IRECT kSmootherKnobsShade{14, 373, 352, 574};
constexpr IRECT kWidthShade{353, 418, 556, 574};
constexpr IRECT kLimiterShade{557, 418, 866, 574};
constexpr IRECT kBypassShade{14, 96, 866, 574};

// Where each switch's own pill sits: it changes its look with its value, shaded or not.
IRECT PillOf(int param) {
  // Only the four switches that the cases below step have a pill here; the test clicks each
  // stepped switch at its pill's centre and skips the pixels around that pill.
  switch (param) {
    case kBypass: return {746, 47, 852, 77};
    case kSmootherActive: return {766, 111, 852, 135};
    case kWidthActive: return {458, 389, 544, 413};
    case kLimiterActive: return {766, 389, 852, 413};
    default: return {};
  }
}

// kSourceNames is indexed by Source, so both keep the same order.
enum Source { kHostAutomation, kEditorClick, kPresetLoad, kStateRestore };
const char* const kSourceNames[] = {"host automation", "editor click", "preset load", "state restore"};

// One change of a parameter to a plain value; a case's steps are applied in order.
struct Step {
  int param;
  double value;
};

// The last value the steps give param, or -1 if none does; for the steps Smoother 0, Bypass 1,
// Bypass 0 it gives Bypass 0.
double FinalValue(const std::vector<Step>& steps, int param) {
  double v = -1;
  for (const Step& s : steps)
    if (s.param == param) v = s.value;
  return v;
}

class UlvarenShades : public UlvarenLayout {
 protected:
  // A copy of the window as drawn now.
  std::vector<IColor> Snapshot() {
    // Drawn first so the copy shows the current values; pixels go row by row at index y * w + x,
    // from which the test below recovers each pixel's place.
    DrawAll();
    std::vector<IColor> pixels;
    const int w = ui->WindowWidth(), h = ui->WindowHeight();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(Image().GetPixel(x, y));
    return pixels;
  }
  // Brings the steps in by one path, then requires every stepped parameter to hold its last value.
  void Apply(Source source, const std::vector<Step>& steps) {
    switch (source) {
      case kHostAutomation:
        for (const Step& s : steps) SetPlain(s.param, s.value);
        break;
      case kEditorClick:
        for (const Step& s : steps)
          if (Plain(s.param) != s.value) Click(PillOf(s.param).MW(), PillOf(s.param).MH());
        break;
      case kPresetLoad:
      case kStateRestore: {
        // Another session's state with the steps applied, while this one shows the defaults.
        const std::vector<double> before = Values();
        for (const Step& s : steps) SetPlain(s.param, s.value);
        iplug::IByteChunk chunk;
        ASSERT_TRUE(plug->SerializeState(chunk));
        // Saved before the values are put back, so the preset holds the stepped values.
        if (source == kPresetLoad) plug->SavePreset("shades", false);
        // Every parameter returns to its value from before the steps, so only the load or restore
        // below can bring them back.
        for (int i = 0; i < kNumParams; ++i) SetPlain(i, before[std::size_t(i)]);
        DrawAll();
        if (source == kPresetLoad) {
          plug->LoadPresetByName("shades");
        } else {
          // Read from position 0; only a positive return passes.
          ASSERT_GT(plug->UnserializeState(chunk, 0), 0);
        }
        break;
      }
    }
    for (const Step& s : steps) ASSERT_EQ(Plain(s.param), FinalValue(steps, s.param));
  }
  std::vector<double> Values() {
    std::vector<double> v;
    for (int i = 0; i < kNumParams; ++i) v.push_back(Plain(i));
    return v;
  }
};

// For each source and case, a fresh instance is drawn before and after; every device pixel must
// come out dimmed inside the case's shades and unchanged outside them.
TEST_F(UlvarenShades, EachSwitchDimsItsSectionWhateverChangesIt) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<IRECT> shaded;
  };
  const Case kCases[] = {
      {"Bypass on", {{kBypass, 1}}, {kBypassShade}},
      {"Smoother off", {{kSmootherActive, 0}}, {kSmootherDisplayShade, kSmootherKnobsShade}},
      {"Bypass off while the Smoother is off",
       {{kSmootherActive, 0}, {kBypass, 1}, {kBypass, 0}},
       {kSmootherDisplayShade, kSmootherKnobsShade}},
      {"Width off", {{kWidthActive, 0}}, {kWidthShade}},
      {"Limiter off", {{kLimiterActive, 0}}, {kLimiterShade}},
  };
  for (Source source : {kHostAutomation, kEditorClick, kPresetLoad, kStateRestore}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.what << " by " << kSourceNames[source]);
      // Made anew, so each case starts from the defaults with an editor of its own.
      Destroy();
      Make();
      ASSERT_NE(OpenEditor(), nullptr);
      const std::vector<IColor> lit = Snapshot();
      ASSERT_NO_FATAL_FAILURE(Apply(source, c.steps));
      const std::vector<IColor> shaded = Snapshot();
      if (&c == &kCases[0] && source == kPresetLoad) WritePNG("ulvaren_bypass_shade.png");

      const int w = ui->WindowWidth();
      const float scale = ui->GetTotalScale();
      int inside = 0, wrongInside = 0, wrongOutside = 0;
      for (std::size_t i = 0; i < lit.size(); ++i) {
        // The device pixel's centre in design pixels.
        const float x = (float(i % std::size_t(w)) + 0.5f) / scale, y = (float(i / std::size_t(w)) + 0.5f) / scale;
        bool ownPill = false;
        for (const Step& s : c.steps) ownPill |= PillOf(s.param).GetPadded(1.f).Contains(x, y);
        // A loaded preset's name shows in the preset bar.
        if (ownPill || (source == kPresetLoad && y < 32.f)) continue;
        bool in = false, nearEdge = false;
        for (const IRECT& r : c.shaded) {
          in |= r.Contains(x, y);
          // Pixels within one design pixel of a shade's edge, on either side, are counted neither
          // inside nor outside.
          nearEdge |= r.GetPadded(1.f).Contains(x, y) && !r.GetPadded(-1.f).Contains(x, y);
        }
        if (nearEdge) continue;
        const IColor& a = lit[i];
        if (in) {
          ++inside;
          // Each channel moves 173/255 of the way toward 20 and is rounded: 255 becomes 255 - 235
          // * 173 / 255 = 95.57, so 96; alpha stays 255.
          auto toward = [](int v) { return int(std::lround(v + (20 - v) * 173.0 / 255.0)); };
          wrongInside += !Near(shaded[i], {255, toward(a.R), toward(a.G), toward(a.B)}, 2);
        } else {
          wrongOutside += !Near(shaded[i], a, 1);
        }
      }
      // The zero counts below only mean something if the shades cover pixels, so more than 1000
      // must be checked inside.
      EXPECT_GT(inside, 1000);
      EXPECT_EQ(wrongInside, 0);
      EXPECT_EQ(wrongOutside, 0);
    }
  }
}

// Each case sets Lookahead, turns True Peak to its value and clicks the LOOKAHEAD pill: locked by
// True Peak, the click leaves Lookahead as it was; otherwise it toggles it.
TEST_F(UlvarenShades, TruePeakHoldsLookaheadAndShowsItsNote) {
  ASSERT_NE(OpenEditor(), nullptr);
  auto* lookahead = dynamic_cast<halvorsk::controls::PillToggleControl*>(ui->GetControlWithTag(kCtrlTagLookahead));
  IControl* note = ui->GetControlWithTag(kCtrlTagTruePeakNote);
  ASSERT_NE(lookahead, nullptr);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->IsHidden());
  EXPECT_TRUE(note->GetIgnoreMouse());
  EXPECT_STREQ(static_cast<ITextControl*>(note)->GetStr(), "held by TRUE PEAK");
  const IRECT pill{671, 536, 763, 560};

  struct Case {
    double truePeak;
    double lookahead;  // before the click
    double afterClick;
  };
  constexpr Case kCases[] = {{1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "True Peak " << c.truePeak << ", Lookahead " << c.lookahead);
    // True Peak starts at the opposite value with a frame drawn, so the set below is a real change
    // for the pill and the note to follow.
    SetPlain(kLimiterTruePeak, 1 - c.truePeak);
    SetPlain(kLimiterLookahead, c.lookahead);
    ui->DrawFrame();
    SetPlain(kLimiterTruePeak, c.truePeak);
    EXPECT_EQ(lookahead->IsLocked(), c.truePeak == 1);
    EXPECT_EQ(note->IsHidden(), c.truePeak == 0);
    EXPECT_TRUE(lookahead->IsDirty());  // redrawn at the next frame, locked or not
    Click(pill.MW(), pill.MH());
    EXPECT_EQ(Plain(kLimiterLookahead), c.afterClick);
  }
}

TEST_F(UlvarenShades, TheLockedLookaheadPillIsDrawnOnAndDimmed) {
  ASSERT_NE(OpenEditor(), nullptr);
  const IRECT pill{671, 536, 763, 560};
  // A 5 by 5 design-pixel square, 7.2 in from the pill's left edge and centred on its height,
  // probed at its centre.
  const IRECT dot{pill.L + 7.2f, pill.MH() - 2.5f, pill.L + 12.2f, pill.MH() + 2.5f};
  const IColor unlit = Probe(dot.MW(), dot.MH());
  // Lookahead is still at its default 0 here, so the probe sees the locked look with Lookahead
  // itself off.
  SetPlain(kLimiterTruePeak, 1);
  DrawAll();
  const IColor locked = Probe(dot.MW(), dot.MH());
  SetPlain(kLimiterTruePeak, 0);
  SetPlain(kLimiterLookahead, 1);
  DrawAll();
  const IColor on = Probe(dot.MW(), dot.MH());
  // The accent's dot, at 0.55 of its weight over the panel while locked.
  const IColor accent = plug->GetAccentColor(255);
  EXPECT_TRUE(Near(on, accent, 2));
  // For an accent channel of 200, blend(20, 200) = 20 + 180 * 0.55 = 119.
  auto blend = [](int base, int v) { return int(std::lround(base + (v - base) * 0.55)); };
  EXPECT_TRUE(Near(locked, {255, blend(20, accent.R), blend(20, accent.G), blend(20, accent.B)}, 3));
  EXPECT_FALSE(Near(unlit, locked, 10));
}

TEST_F(UlvarenShades, AClickThroughAShadeStillMovesTheKnobBeneath) {
  ASSERT_NE(OpenEditor(), nullptr);
  SetPlain(kBypass, 1);
  SetPlain(kSmootherActive, 0);
  // Cleared so that only this drag's edits are compared below.
  handler.Clear();
  // With Bypass on and the Smoother off, two shades lie over this point; the drag goes 40 pixels
  // straight up.
  ui->OnMouseDown(58, 424, iplug::igraphics::IMouseMod(true));
  ui->OnMouseDrag(58, 384, 0, -40, iplug::igraphics::IMouseMod(true));
  ui->OnMouseUp(58, 384, iplug::igraphics::IMouseMod(true));
  // 40 pixels up at gearing 4: a tenth of the range.
  EXPECT_NEAR(Plain(kSmootherDepth), 10.0, 1e-6);
  // The whole drag is a single gesture.
  EXPECT_EQ(handler.EditsOf(kSmootherDepth), (std::vector<std::string>{"begin", "perform", "end"}));
}

}  // namespace
}  // namespace ulvaren_local

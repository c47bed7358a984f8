// The AUTO decision, observed through WidthProcessor::GetDetectorDecision.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/dsp/width/width_processor.h"
#include "tests/dsp/width/width_test_support.h"

namespace {

using namespace width_test;

constexpr double kRate = 48000.0;
constexpr int kSecond = 48000;
const WidthSettings kAuto = {1.0f, kWidthModeAuto};

// Steady mid of 0.5 with an alternating side sideDb below it: an exact energy ratio.
Stereo WithSideRatio(int n, double sideDb) {
  const double side = 0.5 * std::pow(10.0, sideDb / 20.0);
  std::vector<double> m(n, 0.5), s(n);
  for (int i = 0; i < n; ++i) s[i] = i % 2 ? -side : side;
  return FromMidSide(m, s);
}

TEST(WidthMonoDetector, DecidesHalfASecondAfterTheFirstNonSilentSample) {
  enum Body { kDualMono, kUncorrelated, kOneClickThenSilence };
  struct Case {
    std::string name;
    double rate;
    int leading;         // silent frames before the first non-silent one
    double leadingLevel;  // of those frames, in mid and side: below the 0.001 threshold
    Body body;
    int window;  // the decision falls on frame leading + window - 1
    int decision;
  };
  const Case kCases[] = {
      {"mono at 48k", 48000, 0, 0.0, kDualMono, 24000, kWidthModeMono},
      {"stereo at 44.1k", 44100, 300, 0.0, kUncorrelated, 22050, kWidthModeStereo},
      {"half a sample rounds up", 44101, 17, 0.0, kDualMono, 22051, kWidthModeMono},
      {"after 10 s of silence", 48000, 10 * kSecond, 0.0, kUncorrelated, 24000, kWidthModeStereo},
      {"after quiet hiss", 96000, 5000, 0.0009, kUncorrelated, 48000, kWidthModeStereo},
      {"silence inside the window counts", 48000, 1234, 0.0, kOneClickThenSilence, 24000, kWidthModeMono},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Stereo in = FromMidSide(std::vector<double>(c.leading, c.leadingLevel),
                            std::vector<double>(c.leading, c.leadingLevel));
    Stereo body = c.body == kDualMono       ? DualMono(c.window, 1)
                  : c.body == kUncorrelated ? Uncorrelated(c.window, 1)
                                            : Silence(c.window);
    // The first sample of the body sits exactly on the threshold, which is not silent.
    if (c.body != kUncorrelated) body.left[0] = body.right[0] = 0.001;
    in.Append(body);
    auto p = MakeProcessor(c.rate, kAuto);
    const int last = c.leading + c.window - 1;
    Stereo head(last), tail(1);
    std::copy(in.left.begin(), in.left.begin() + last, head.left.begin());
    std::copy(in.right.begin(), in.right.begin() + last, head.right.begin());
    tail.left[0] = in.left[last];
    tail.right[0] = in.right[last];
    Process(*p, head);
    EXPECT_EQ(p->GetDetectorDecision(), 0);
    Process(*p, tail);
    EXPECT_EQ(p->GetDetectorDecision(), c.decision);
  }
}

TEST(WidthMonoDetector, TwoSecondsOfUninterruptedSilenceStartListeningAgain) {
  struct Case {
    std::string name;
    double rate;
    int silentBeforeDecision;  // the tail of the mono stretch that is already silent
    int silentAfter;
    bool relistens;
  };
  const Case kCases[] = {
      {"exactly two seconds", 48000, 0, 96000, true},
      {"one sample short", 48000, 0, 95999, false},
      {"exactly two seconds at 44.1k", 44100, 0, 88200, true},
      {"one sample short at 44.1k", 44100, 0, 88199, false},
      {"silence begun while listening counts", 48000, 100, 95900, true},
      {"and one short of it does not", 48000, 100, 95899, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int window = static_cast<int>(std::round(0.5 * c.rate));
    auto p = MakeProcessor(c.rate, kAuto);
    Stereo in = DualMono(window - c.silentBeforeDecision, 2);
    in.Append(Silence(c.silentBeforeDecision + c.silentAfter));
    Process(*p, in);
    ASSERT_EQ(p->GetDetectorDecision(), kWidthModeMono);
    // Stereo material now: only a new listening period can change the decision.
    Process(*p, Uncorrelated(2 * window, 3));
    EXPECT_EQ(p->GetDetectorDecision(), c.relistens ? kWidthModeStereo : kWidthModeMono);
  }
}

TEST(WidthMonoDetector, BetweenMinusThirtyAndMinusTwentyDecibelsTheDecisionInForceStays) {
  struct Case {
    double firstDb, secondDb;  // side below mid, before and after a restart
    int first, second;
  };
  const Case kCases[] = {
      {-25, -25, kWidthModeStereo, kWidthModeStereo},  // no previous decision: stereo
      {-35, -25, kWidthModeMono, kWidthModeMono},
      {-15, -25, kWidthModeStereo, kWidthModeStereo},
      {-35, -15, kWidthModeMono, kWidthModeStereo},
      {-15, -35, kWidthModeStereo, kWidthModeMono},
      {-31, -19, kWidthModeMono, kWidthModeStereo},
      {-19, -29, kWidthModeStereo, kWidthModeStereo},
      {-21, -31, kWidthModeStereo, kWidthModeMono},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.firstDb) + " then " + std::to_string(c.secondDb));
    auto p = MakeProcessor(kRate, kAuto);
    Process(*p, WithSideRatio(kSecond / 2, c.firstDb));
    EXPECT_EQ(p->GetDetectorDecision(), c.first);
    Process(*p, Silence(2 * kSecond));
    EXPECT_EQ(p->GetDetectorDecision(), c.first);  // the old decision holds while relistening
    Process(*p, WithSideRatio(kSecond / 2, c.secondDb));
    EXPECT_EQ(p->GetDetectorDecision(), c.second);
  }
}

TEST(WidthMonoDetector, WhatKeepsAndWhatClearsTheDecision) {
  struct Case {
    std::string name;
    void (*action)(WidthProcessor&);
    int decision;
  };
  const Case kCases[] = {
      {"ClearDecorrelator keeps it", [](WidthProcessor& p) { p.ClearDecorrelator(); }, kWidthModeMono},
      {"a new amount keeps it", [](WidthProcessor& p) { p.SetSettings({-0.3f, kWidthModeAuto}); }, kWidthModeMono},
      {"Reset clears it", [](WidthProcessor& p) { p.Reset(); }, 0},
      {"Prepare clears it", [](WidthProcessor& p) { p.Prepare(kRate); }, 0},
      {"away from AUTO and back clears it",
       [](WidthProcessor& p) {
         p.SetSettings({1.0f, kWidthModeStereo});
         p.SetSettings({1.0f, kWidthModeAuto});
       },
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto p = MakeProcessor(kRate, kAuto);
    Process(*p, DualMono(kSecond / 2, 4));
    ASSERT_EQ(p->GetDetectorDecision(), kWidthModeMono);
    c.action(*p);
    EXPECT_EQ(p->GetDetectorDecision(), c.decision);
    // A cleared detector listens from scratch: half a second of stereo decides stereo.
    Process(*p, Uncorrelated(kSecond / 2, 5));
    EXPECT_EQ(p->GetDetectorDecision(), c.decision == 0 ? kWidthModeStereo : kWidthModeMono);
  }
}

TEST(WidthMonoDetector, OutsideAutoOrWithMonoInputTheDetectorIsFrozen) {
  struct Case {
    std::string name;
    WidthSettings settings;
    bool inputIsMono;
  };
  const Case kCases[] = {
      {"STEREO", {1.0f, kWidthModeStereo}, false},
      {"MONO", {1.0f, kWidthModeMono}, false},
      {"AUTO with a mono input", kAuto, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto p = MakeProcessor(kRate, c.settings, c.inputIsMono);
    Process(*p, Uncorrelated(kSecond, 6));
    EXPECT_EQ(p->GetDetectorDecision(), 0);
  }
}

TEST(WidthMonoDetector, MonoInputInAutoWidensAsMonoMaterial) {
  // Stereo content (as a host might still deliver it) with the input flagged mono: the side keeps
  // its gain and decorrelated mid comes in at full strength.
  const Stereo in = FromMidSide(std::vector<double>(kSecond, 0.0), Noise(kSecond, 7));
  auto flagged = MakeProcessor(kRate, kAuto, true);
  auto mono = MakeProcessor(kRate, {1.0f, kWidthModeMono});
  EXPECT_TRUE(BitwiseEqual(Process(*flagged, in), Process(*mono, in), 0, in.Frames()));
  const Stereo music = Uncorrelated(kSecond, 8);
  EXPECT_TRUE(BitwiseEqual(Process(*flagged, music), Process(*mono, music), 0, music.Frames()));
}

}  // namespace

/*
 * Steps a meter's displayed value and its peak hold by the real time since the last update. The
 * value falls at a fixed rate but never below the floor or the new input. The hold follows any
 * rise at once and otherwise stays put. Once it has waited longer than kHoldSeconds, it drops to
 * the value. The result tells the caller whether either number moved by more than the redraw
 * threshold.
 */
#include "src/editor/controls/limiter_panel/meter_ballistics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace halvorsk::controls::limiter_panel {

std::int64_t SteadyClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool MeterBallistics::Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb,
                             std::int64_t nowNs) {
  constexpr double kNsPerSecond = 1e9;
  // A clock that went back gives no step; a long silence of the ticks gives at most one second.
  const double stepSeconds = std::clamp(static_cast<double>(nowNs - state.lastNs) / kNsPerSecond, 0.0,
                                        static_cast<double>(kMaxStepSeconds));
  const float dt = static_cast<float>(stepSeconds);
  state.lastNs = nowNs;

  // A NaN or infinite input reads as the floor, so it raises nothing.
  const float input = std::isfinite(inputDb) ? inputDb : floorDb;
  // The timer grows on every call and is reset only when the value reaches or passes the hold.
  state.holdTimer += dt;
  const float value = std::max({floorDb, state.value - fallDbPerSecond * dt, input});

  float hold = state.hold;
  if (value >= hold) {
    hold = value;
    state.holdTimer = 0.0f;
  } else if (state.holdTimer > kHoldSeconds) {
    hold = value;
  }

  const bool changed = std::fabs(value - state.value) > kRedrawDb || std::fabs(hold - state.hold) > kRedrawDb;
  state.value = value;
  state.hold = hold;
  return changed;
}

bool MeterBallistics::Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb) {
  return Update(state, inputDb, fallDbPerSecond, floorDb, SteadyClockNs());
}

}  // namespace halvorsk::controls::limiter_panel

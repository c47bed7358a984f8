#pragma once
// The output meter's fixed configuration, built by its constructor.

#include <functional>
#include <string>
#include <vector>

namespace halvorsk::controls::limiter_panel {

struct OutputMeterConfig {
  std::string label = "OUT";
  float rangeDb = 30.0f;                // the bar spans 0 dB at its top to −rangeDb at its bottom
  std::vector<int> ticksDb{0, -12, -24};  // labelled levels, drawn in this order
  std::function<float()> ceilingFunc;   // the Limiter's ceiling in dB; none: no ceiling line
};

}  // namespace halvorsk::controls::limiter_panel

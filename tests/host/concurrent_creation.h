#pragma once
// Instances created by several threads at once through one factory, as hosts that scan or load
// projects in parallel do.

#include <vector>

#include "framework/vst3/factory.h"
#include "framework/vst3/unknown.h"

namespace vst3::testhost {

struct ConcurrentCreation {
  std::vector<void*> processors;  // every IAudioProcessor made, null where creation failed
  int failures = 0;
};

// threads x perThread calls of createInstance(cid, IAudioProcessor); the caller releases them.
ConcurrentCreation CreateFromThreads(Steinberg::IPluginFactory* factory, const Steinberg::TUID cid, int threads,
                                     int perThread);

}  // namespace vst3::testhost

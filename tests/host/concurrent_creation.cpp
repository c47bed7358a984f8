/*
 * Starts threads workers that each call createInstance perThread times, joins them all, then
 * merges what they made in thread order; 3 threads of 4 calls give 12 entries.
 */
#include "tests/host/concurrent_creation.h"

#include <atomic>
#include <thread>

#include "framework/vst3/audio_processor.h"

namespace vst3::testhost {

ConcurrentCreation CreateFromThreads(Steinberg::IPluginFactory* factory, const Steinberg::TUID cid, int threads,
                                     int perThread) {
  std::vector<std::vector<void*>> made(static_cast<std::size_t>(threads));
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (auto& out : made)
    workers.emplace_back([&, out = &out] {
      for (int i = 0; i < perThread; ++i) {
        void* obj = nullptr;
        if (factory->createInstance(cid, Steinberg::Vst::IAudioProcessor::iid.data(), &obj) != Steinberg::kResultOk)
          ++failures;
        // Pushed even on failure, so the list keeps one entry per call.
        out->push_back(obj);
      }
    });
  for (auto& w : workers) w.join();
  ConcurrentCreation result;
  for (const auto& out : made) result.processors.insert(result.processors.end(), out.begin(), out.end());
  result.failures = failures.load();
  return result;
}

}  // namespace vst3::testhost

#pragma once
// Names the SIMD path that the DSP objects of a benchmark take (the widest this processor runs,
// or the one the environment variable ULVAREN_SIMD asks for) in the context printed above the
// table, so that every figure says which path it measured.

#include <benchmark/benchmark.h>

#include "src/dsp/simd/simd_path.h"

inline void AddSimdPathContext() { benchmark::AddCustomContext("simd_path", SimdPathName(DefaultSimdPath())); }

// The main of a DSP benchmark program.
inline int RunDspBenchmarks(int argc, char** argv) {
  AddSimdPathContext();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

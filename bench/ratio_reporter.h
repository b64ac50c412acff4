#pragma once

#include <benchmark/benchmark.h>

namespace cmq::bench {

// Runs the registered benchmarks, then prints each "X/Name" beside its "X/Baseline" with the
// ratio of their times.
int RunWithRatios(int argc, char** argv);

} // namespace cmq::bench

#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace orvane::bench {

// Times `ours` and `bare` in alternating blocks of `block` calls, so both see the same machine
// load, and reports the mean of each (ours_ns, bare_ns), ours / bare as "ratio" and the target as
// "goal". A goal above 1 is the most the ratio may be.
template <class Ours, class Bare>
void AlternatingRatio(benchmark::State& state, int block, double goal, Ours&& ours, Bare&& bare) {
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0;
  double bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < block; ++i) ours();
    const auto t1 = Clock::now();
    for (int i = 0; i < block; ++i) bare();
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double calls = static_cast<double>(state.iterations()) * block;
  state.counters["ours_ns"] = oursSeconds / calls * 1e9;
  state.counters["bare_ns"] = bareSeconds / calls * 1e9;
  state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
  state.counters["goal"] = goal;
}

}  // namespace orvane::bench

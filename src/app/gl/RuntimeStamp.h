#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/Runtime.h"

namespace orvane::render {

// A number of its own for each runtime, made on first use: the generations of two runtimes
// start alike, so what the renderer keeps of one is never taken for the other's.
struct RuntimeStampService {
  RuntimeStampService() : serial(++next) {}
  std::uint64_t serial;
  static inline std::atomic<std::uint64_t> next{0};
};

inline std::uint64_t RuntimeStamp(platform::Runtime& runtime) { return runtime.Get<RuntimeStampService>().serial; }

}  // namespace orvane::render

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvane::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fuzzer found a contradiction in the code under test: stop with a crash it will report.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace orvane::fuzz

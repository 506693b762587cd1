#pragma once

#include <string>
#include <utility>

namespace orvane::platform {

// The outcome of an io operation that may fail on outside input: either a value or an error text.
// The error text never quotes the input, since the input may hold secrets.
template <class T>
struct IoResult {
  T value{};
  std::string error;

  bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }

  static IoResult Success(T v) {
    IoResult result;
    result.value = std::move(v);
    return result;
  }
  static IoResult Failure(std::string message) {
    IoResult result;
    result.error = message.empty() ? std::string("unknown error") : std::move(message);
    return result;
  }
};

template <>
struct IoResult<void> {
  std::string error;

  bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }

  static IoResult Success() { return {}; }
  static IoResult Failure(std::string message) {
    IoResult result;
    result.error = message.empty() ? std::string("unknown error") : std::move(message);
    return result;
  }
};

using IoStatus = IoResult<void>;

}  // namespace orvane::platform

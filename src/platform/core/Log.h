#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane::platform {

enum class LogLevel { Debug, Warning, Error };

// The runtime's log. The game switches debug lines off at start-up, so nothing may depend on a
// line being written; warnings and errors always go out (a player's report needs them). Tests
// install a sink to read what was logged.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
  void Write(LogLevel level, std::string_view message);

  // Switches debug lines on or off; warnings and errors are written either way.
  void SetEnabled(bool enabled) { _enabled = enabled; }
  bool IsEnabled() const { return _enabled; }
  // Replaces the default stderr output; pass an empty sink to restore it.
  void SetSink(Sink sink) { _sink = std::move(sink); }
  // Sees every line, even while output is switched off (tests read what the game wanted to say).
  void SetTap(Sink tap) { _tap = std::move(tap); }
  // A second output for warnings and errors only (the log file in the data dir).
  void SetFileSink(Sink sink) { _fileSink = std::move(sink); }

  // Log used where no runtime is reachable (adapters built before the runtime, tools).
  static Log& Global();

 private:
  bool _enabled = true;
  Sink _sink;
  Sink _tap;
  Sink _fileSink;
};

}  // namespace orvane::platform

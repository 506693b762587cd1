/*
 * Stores analytics calls in memory, in the order they arrive, for a test to read back. Logging
 * takes effect at once, but a dependency check only parks its continuation until the test supplies
 * a status through CompleteDependencyCheck. One check can be parked at a time, and a newer one
 * replaces it.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/IAnalyticsSink.h"

namespace orvane::fakes {

// Records what reaches the sink. The dependency check stays pending until the test completes it.
class FakeAnalyticsSink : public platform::IAnalyticsSink {
 public:
  struct Event {
    std::string Name;
    platform::AnalyticsParameters Parameters;
  };

  void LogEvent(std::string_view name, const platform::AnalyticsParameters& parameters) override {
    _events.push_back({std::string(name), parameters});
  }
  void SetUserId(std::string_view userId) override { _userId = userId; }
  // Appends instead of overwriting, so setting one name twice leaves both values in order.
  void SetUserProperty(std::string_view name, std::string_view value) override {
    _userProperties.emplace_back(std::string(name), std::string(value));
  }
  void LogCrashLine(std::string_view line) override { _crashLines.emplace_back(line); }
  void CheckDependencies(std::function<void(platform::AnalyticsDependencyStatus)> onComplete) override {
    ++_checkCount;
    _pendingCheck = std::move(onComplete);
  }

  // Runs the pending check's continuation; false when none is pending.
  bool CompleteDependencyCheck(platform::AnalyticsDependencyStatus status) {
    if (!_pendingCheck) return false;
    auto done = std::move(_pendingCheck);
    // Emptied before the continuation runs, so that a new check started inside it stays pending
    // instead of being wiped afterwards.
    _pendingCheck = nullptr;
    done(status);
    return true;
  }
  bool HasPendingCheck() const { return static_cast<bool>(_pendingCheck); }
  int CheckCount() const { return _checkCount; }

  const std::vector<Event>& Events() const { return _events; }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : _events) names.push_back(e.Name);
    return names;
  }
  const std::vector<std::string>& CrashLines() const { return _crashLines; }
  const std::string& UserId() const { return _userId; }
  const std::vector<std::pair<std::string, std::string>>& UserProperties() const { return _userProperties; }
  // Keeps the user id, the check count and a pending check; only the recorded lists are emptied.
  void Clear() {
    _events.clear();
    _crashLines.clear();
    _userProperties.clear();
  }

 private:
  std::vector<Event> _events;
  std::vector<std::string> _crashLines;
  std::vector<std::pair<std::string, std::string>> _userProperties;
  std::string _userId;
  std::function<void(platform::AnalyticsDependencyStatus)> _pendingCheck;
  int _checkCount = 0;
};

}  // namespace orvane::fakes

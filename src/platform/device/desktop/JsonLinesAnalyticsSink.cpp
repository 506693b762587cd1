/*
 * Records analytics calls as JSON entries in one file, one entry per call. Entry starts each with
 * the sink name and type, the calling method adds its own fields, and _lines appends the result.
 * CheckDependencies works apart from this: it probes the file on a worker thread and hands the
 * status to the main thread.
 */
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace orvane::platform::desktop {

namespace {

// The file can be created and appended to: that is all this sink depends on.
AnalyticsDependencyStatus CheckFile(const std::filesystem::path& file) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return AnalyticsDependencyStatus::UnavailablePermission;
  // Creates an empty file if there is none; without O_TRUNC, existing entries stay.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return AnalyticsDependencyStatus::UnavailablePermission;
  ::close(fd);
  return AnalyticsDependencyStatus::Available;
}

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(const std::filesystem::path& dataDir, std::string sinkName,
                                               MainThread& mainThread, Log& log)
    : _sinkName(std::move(sinkName)), _mainThread(mainThread), _lines(dataDir / FileName, log) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() = default;

nlohmann::ordered_json JsonLinesAnalyticsSink::ToJson(const AnalyticsParameters& parameters) {
  // Starting from an object makes an empty parameter list come out as {} and not null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) {
    // Each value keeps its own JSON type. A repeated name keeps its first position but takes the
    // last value.
    std::visit([&](const auto& value) { object[parameter.Name] = value; }, parameter.Value);
  }
  return object;
}

nlohmann::ordered_json JsonLinesAnalyticsSink::Entry(const char* type) const {
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["sink"] = _sinkName;
  entry["type"] = type;
  return entry;
}

void JsonLinesAnalyticsSink::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  auto entry = Entry("event");
  entry["event"] = name;
  entry["params"] = ToJson(parameters);
  _lines.Append(entry);
}

void JsonLinesAnalyticsSink::SetUserId(std::string_view userId) {
  auto entry = Entry("user_id");
  entry["userId"] = userId;
  _lines.Append(entry);
}

void JsonLinesAnalyticsSink::SetUserProperty(std::string_view name, std::string_view value) {
  auto entry = Entry("user_property");
  entry["name"] = name;
  entry["value"] = value;
  _lines.Append(entry);
}

void JsonLinesAnalyticsSink::LogCrashLine(std::string_view line) {
  auto entry = Entry("crash_log");
  entry["line"] = line;
  _lines.Append(entry);
}

void JsonLinesAnalyticsSink::CheckDependencies(std::function<void(AnalyticsDependencyStatus)> onComplete) {
  // Without a callback nothing is probed, so no file is created either.
  if (!onComplete) return;
  // A second check waits for the first; the thread touches nothing of this object but copies.
  if (_check.joinable()) _check.join();
  // A jthread joins when destroyed, so destroying the sink waits for a running check. The main
  // thread object is held by pointer and must outlive that check.
  _check = std::jthread([file = _lines.File(), mainThread = &_mainThread, onComplete = std::move(onComplete)]() mutable {
    AnalyticsDependencyStatus status = CheckFile(file);
    // The callback may run after the sink is gone, so it must not count on the sink still
    // existing.
    mainThread->Post([onComplete = std::move(onComplete), status]() { onComplete(status); });
  });
}

}  // namespace orvane::platform::desktop

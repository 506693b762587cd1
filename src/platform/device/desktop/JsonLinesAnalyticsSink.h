#pragma once

#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/IAnalyticsSink.h"
#include "platform/device/desktop/JsonLinesLog.h"

namespace orvane::platform::desktop {

// Desktop stand-in for an analytics service: every call becomes one line of analytics.jsonl in
// the data folder, tagged with this sink's name so several sinks can share the file.
class JsonLinesAnalyticsSink : public IAnalyticsSink {
 public:
  static constexpr const char* FileName = "analytics.jsonl";

  // The dependency check runs on its own thread and reports through mainThread, which must
  // outlive this sink.
  JsonLinesAnalyticsSink(const std::filesystem::path& dataDir, std::string sinkName, MainThread& mainThread,
                         Log& log = Log::Global());
  ~JsonLinesAnalyticsSink() override;

  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void SetUserId(std::string_view userId) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogCrashLine(std::string_view line) override;
  void CheckDependencies(std::function<void(AnalyticsDependencyStatus)> onComplete) override;

  const std::string& SinkName() const { return _sinkName; }
  const std::filesystem::path& File() const { return _lines.File(); }

  static nlohmann::ordered_json ToJson(const AnalyticsParameters& parameters);

 private:
  nlohmann::ordered_json Entry(const char* type) const;

  std::string _sinkName;
  MainThread& _mainThread;
  JsonLinesLog _lines;
  std::jthread _check;
};

}  // namespace orvane::platform::desktop

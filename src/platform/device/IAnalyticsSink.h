#pragma once

#include <functional>
#include <string_view>

#include "platform/device/AnalyticsDependencyStatus.h"
#include "platform/device/AnalyticsParameter.h"

namespace orvane::platform {

// One telemetry destination. The analytics controller fans each occurrence out to several.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;

  virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  // Breadcrumb for crash reports.
  virtual void LogCrashLine(std::string_view line) = 0;
  // May finish on another thread; onComplete always runs on the main thread.
  virtual void CheckDependencies(std::function<void(AnalyticsDependencyStatus)> onComplete) = 0;
};

}  // namespace orvane::platform

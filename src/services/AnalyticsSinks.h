#pragma once

#include <memory>

#include "platform/device/IAnalyticsSink.h"

namespace orvane {

// The telemetry destinations behind the analytics controller, registered on the runtime as one
// service. A slot left empty is simply not served. Without this service the controller falls
// back to the runtime's single IAnalyticsSink for every slot.
struct AnalyticsSinks {
  // The analytics SDK: runs the start-up dependency check; served only once it reported 0.
  std::unique_ptr<platform::IAnalyticsSink> AnalyticsSdk;
  // The second analytics SDK: progression and ad events (see AnalyticsController for their shape).
  std::unique_ptr<platform::IAnalyticsSink> ProgressionSdk;
  // The runtime's own analytics service: custom events with named values.
  std::unique_ptr<platform::IAnalyticsSink> RuntimeAnalytics;
  // The crash-report SDK's breadcrumb log (LogCrashLine); gated like the analytics SDK.
  std::unique_ptr<platform::IAnalyticsSink> CrashLog;
};

}  // namespace orvane

#pragma once

namespace orvane::platform {

// Result of an analytics service's start-up check; only Available lets events through.
enum class AnalyticsDependencyStatus : int {
  Available = 0,
  UnavailablePermission = 4,
  UnavailableOther = 7,
};

}  // namespace orvane::platform

#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orvane::platform {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
  std::string Name;
  AnalyticsValue Value;

  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// Kept in the order the caller built them.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

}  // namespace orvane::platform

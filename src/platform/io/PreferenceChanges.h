#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/PreferenceValue.h"

namespace orvane::platform {

// What one Save hands to the backend: applied all together or not at all.
struct PreferenceChanges {
  // Remove every stored entry before applying Entries (DeleteAll since the last save).
  bool ClearAll = false;
  // A value to store under the key, or nullopt to delete the key.
  std::vector<std::pair<std::string, std::optional<PreferenceValue>>> Entries;

  bool Empty() const { return !ClearAll && Entries.empty(); }
};

}  // namespace orvane::platform

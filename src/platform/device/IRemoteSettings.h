#pragma once

#include <string_view>

#include "platform/core/Event.h"

namespace orvane::platform {

// Integer settings pushed to the device; OnUpdated is raised on the main thread each time a set
// of values has arrived.
class IRemoteSettings {
 public:
  virtual ~IRemoteSettings() = default;

  virtual void Start() = 0;
  // Fetches again; subscribers hear only when values arrived.
  virtual void Refresh() = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual Event<>& OnUpdated() = 0;
};

}  // namespace orvane::platform

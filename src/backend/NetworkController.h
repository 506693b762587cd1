#pragma once

#include "platform/core/Component.h"

namespace orvane {

class NetworkController : public platform::Component {
 public:
  // Takes its references from the hub and starts watching connectivity; returns at once.
  void Init();
  void LevelStartRequest(int level, int appVersion);
  void LevelEndRequest(int level, int appVersion, bool isWin);
};

}  // namespace orvane

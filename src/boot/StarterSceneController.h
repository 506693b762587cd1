#pragma once

#include "platform/core/Component.h"

namespace orvane {

class LoadingUI;
class UserController;
class AnalyticsController;
class ConfigController;
class AdvertisementController;

// Runs the boot once the hub exists: backend client, player record, advertising, then the
// loading page completes and the gameplay scene opens.
class StarterSceneController : public platform::Component {
 public:
  class LoadingUI* LoadingUI = nullptr;

  void Start() override;
  void OnUserReady(bool ready);

 private:
  UserController* _userController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  ConfigController* _configController = nullptr;
  AdvertisementController* _advertisementController = nullptr;
};

}  // namespace orvane

#pragma once

#include "platform/core/Component.h"

namespace orvane {

class AnalyticsController;
class FacebookController;
class UserController;
class NetworkController;
class ConfigController;
class SceneLoadingController;
class AudioController;
class SettingsController;
class NotificationController;
class PopupController;
class AdvertisementController;
class RankController;
class GarageController;
class TournamentController;
class CrossPromotionController;
class VibrationController;

// The service hub: one scene-persistent object holding every long-lived controller. The
// controllers live on the hub object (or beneath it) and die with it.
class ControllerManager : public platform::Component {
 public:
  // The one live hub; null before the first hub and between RestartGame and the next boot.
  static ControllerManager* Instance;

  class AnalyticsController* AnalyticsController = nullptr;
  class FacebookController* FacebookController = nullptr;
  class UserController* UserController = nullptr;
  class NetworkController* NetworkController = nullptr;
  class ConfigController* ConfigController = nullptr;
  class SceneLoadingController* SceneLoadingController = nullptr;
  class AudioController* AudioController = nullptr;
  class SettingsController* SettingsController = nullptr;
  class NotificationController* NotificationController = nullptr;
  class PopupController* PopupController = nullptr;
  class AdvertisementController* AdvertisementController = nullptr;
  class RankController* RankController = nullptr;
  class GarageController* GarageController = nullptr;
  class TournamentController* TournamentController = nullptr;
  class CrossPromotionController* CrossPromotionController = nullptr;
  class VibrationController* VibrationController = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Clears Instance, loads the starter scene and destroys the hub: the boot runs again.
  void RestartGame();
};

}  // namespace orvane

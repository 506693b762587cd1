/*
 * Starts the backend client, then asks for the user and continues in OnUserReady. That callback
 * finishes the loading page, opens the gameplay scene and counts the session. The hub must exist
 * before Start runs, since its controllers are read there.
 */
#include "boot/StarterSceneController.h"

#include "boot/ControllerManager.h"
#include "boot/LoadingUI.h"
#include "boot/SceneLoadingController.h"
#include "backend/NetworkController.h"
#include "profile/ConfigController.h"
#include "profile/UserController.h"
#include "services/AdvertisementController.h"

namespace orvane {

void StarterSceneController::Start() {
  ControllerManager* hub = ControllerManager::Instance;
  _userController = hub->UserController;
  _analyticsController = hub->AnalyticsController;
  _configController = hub->ConfigController;
  _advertisementController = hub->AdvertisementController;

  hub->NetworkController->Init();
  _userController->InitUser([this](bool ready) { OnUserReady(ready); });
  _advertisementController->Init();
}

void StarterSceneController::OnUserReady(bool) {
  // The count is raised only at the end, so zero here means no earlier session was counted.
  if (_userController->GetSessionCount() == 0) _configController->EnterAvailableAbTests();
  LoadingUI->LoadingCompleted();
  ControllerManager::Instance->SceneLoadingController->OpenScene("GameplayScene");
  _userController->IncreaseSessionCount();
}

}  // namespace orvane

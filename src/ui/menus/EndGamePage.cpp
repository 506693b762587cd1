#include "ui/menus/EndGamePage.h"

#include <utility>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"

namespace orvane {

using namespace platform;

void EndGamePage::Start() {
  if (ContinueButton != nullptr) ContinueButton->onClick.Add(this, &EndGamePage::OnNextButtonClicked);
}

void EndGamePage::ShowEndGamePage(bool isLevelPassed, int, int, int, int, int, int,
                                  std::function<void()> onComplete) {
  _onComplete = std::move(onComplete);
  _isOpen = true;
  if (isLevelPassed) {
    ControllerManager* hub = ControllerManager::Instance;
    if (hub != nullptr && hub->UserController != nullptr) {
      hub->UserController->SetLevel(hub->UserController->GetLevel() + 1);
    }
  }
  if (LevelText != nullptr) LevelText->SetText(isLevelPassed ? "LEVEL COMPLETED!" : "LEVEL FAILED!");
  if (Page != nullptr) Page->SetActive(true);
  StopRoutine(_autoContinue);
  _autoContinue = StartRoutine(AutoContinue());
}

void EndGamePage::OnNextButtonClicked() { ClosePopup(); }

void EndGamePage::ClosePopup() {
  if (!_isOpen) return;
  _isOpen = false;
  StopRoutine(_autoContinue);
  _autoContinue = 0;
  if (Page != nullptr) Page->SetActive(false);
  // Moved out first: the continuation may open the page again.
  std::function<void()> onComplete = std::exchange(_onComplete, {});
  if (onComplete) onComplete();
}

Routine EndGamePage::AutoContinue() {
  co_await WaitSeconds{AutoContinueSeconds};
  ClosePopup();
}

}  // namespace orvane

#include "ui/menus/MenuUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace orvane {

void MenuUI::Awake() {
  if (TapToPlayParent != nullptr) TapToPlayParent->SetActive(true);
}

void MenuUI::Start() {
  if (TapToPlayButton != nullptr) TapToPlayButton->onClick.Add(this, &MenuUI::OnTapToPlayClicked);
}

void MenuUI::OnTapToPlayClicked() {
  if (TapToPlayParent != nullptr) TapToPlayParent->SetActive(false);
}

void MenuUI::EnableMenu() {
  if (TapToPlayParent != nullptr) TapToPlayParent->SetActive(true);
}

}  // namespace orvane

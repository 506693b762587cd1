/*
 * Keeps one garage card in step with the player record and turns its taps into a selection, a
 * purchase or a refusal. Awake looks up the controllers; Start draws the card and subscribes, so a
 * change to the selection or the inventory leads back to Refresh, which works out the visible
 * controls afresh from ownership, price and gold. No separate state is stored: CurrentState reads
 * it back from which controls are active.
 */
#include "garage/GarageElement.h"

#include <cmath>
#include <vector>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "services/AudioController.h"
#include "ui/menus/MenuUI.h"
#include "ui/menus/TopBarUI.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

// CarID and the control pointers are not read here, because the list builder fills them in after
// it adds this component.
void GarageElement::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _garageController = hub->GarageController;
    _userController = hub->UserController;
    _audioController = hub->AudioController;
  }
  if (_userController != nullptr) _userRef = _userController->RefAs<UserController>();
}

void GarageElement::Start() {
  // The events tell only of later changes, so the first state has to be drawn directly.
  Refresh();
  if (UserController* users = _userRef.Get()) {
    users->OnSelectedCarUpdated.Add(this, &GarageElement::Refresh);
    users->OnCarInventoryUpdated.Add(this, &GarageElement::Refresh);
    _subscribed = true;
  }
}

void GarageElement::OnDestroy() {
  if (!_subscribed) return;
  if (UserController* users = _userRef.Get()) {
    users->OnSelectedCarUpdated.Remove(this, &GarageElement::Refresh);
    users->OnCarInventoryUpdated.Remove(this, &GarageElement::Refresh);
  }
  _subscribed = false;
}

void GarageElement::Show(GameObject* object, bool visible) {
  if (object != nullptr) object->SetActive(visible);
}

void GarageElement::Refresh() {
  // Everything is hidden first, so the paths below only switch on what they need, and a card
  // without its controllers shows no control.
  Show(GreenButton, false);
  Show(PurpleButton, false);
  Show(OrangeButton, false);
  Show(LockedOverlay, false);
  UserController* users = _userRef.Get();
  if (_garageController == nullptr || users == nullptr) return;

  if (_garageController->IsCarPurchased(CarID)) {
    const bool selected = users->GetSelectedCarId() == CarID;
    Show(selected ? GreenButton : PurpleButton, true);
    return;
  }
  const int price = _garageController->GetCarPrice(CarID);
  // The overlay joins the orange pill and does not replace it. At a price of 500, 499 gold locks
  // the card and 500 does not, the same limit OnButtonClicked applies.
  Show(LockedOverlay, users->GetGold() < price);
  Show(OrangeButton, true);
  if (PriceText != nullptr) PriceText->SetText(Format::FormatN0(price));
}

GarageElement::State GarageElement::CurrentState() const {
  if (GreenButton != nullptr && GreenButton->activeSelf()) return State::Selected;
  if (PurpleButton != nullptr && PurpleButton->activeSelf()) return State::Owned;
  // Tested before falling through to ForSale, since the orange pill is lit in both cases. ForSale
  // is also the answer when nothing is shown.
  if (LockedOverlay != nullptr && LockedOverlay->activeSelf()) return State::Locked;
  return State::ForSale;
}

// Too dear for now: the card shakes its head and the gold counter pulses, so the tap is not met
// with silence.
void GarageElement::ShowNotEnoughGold() {
  constexpr float Seconds = 0.4f;
  constexpr float Degrees = 6.0f;
  platform::Transform* card = &transform();
  platform::TweenManager& tweens = runtime().Get<platform::TweenManager>();
  // A tap can arrive in mid-shake, so the running tween is dropped and the card set upright before
  // a new one starts. SetTarget below ties the new tween to the card for this lookup.
  tweens.KillTweensOf(*card);
  card->SetLocalRotation(platform::Rotation::FromAngleZ(0.0f));
  tweens
      .To([] { return 0.0f; },
          [card](float p) {
            // Three full swings that shrink to zero at p = 1, so the card ends upright. At p =
            // 1/12 the sine is 1 and the angle is 11/12 of 6, or 5.5 degrees.
            const float wiggle = std::sin(p * 6.0f * 3.14159265f) * (1.0f - p) * Degrees;
            card->SetLocalRotation(platform::Rotation::FromAngleZ(wiggle));
          },
          1.0f, Seconds)
      .SetEase(platform::Ease::Linear)
      .SetTarget(*card);
  if (auto* menu = runtime().FindObjectOfType<MenuUI>()) menu->PulseGold();
}

void GarageElement::PlayClickSound() {
  if (_audioController != nullptr) _audioController->PlayOneShot(_audioController->AudioOpen);
}

void GarageElement::OnDetailsButtonClicked() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr || hub->PopupController == nullptr) {
    runtime().log().Error("garage: no popup controller; the car details cannot open");
    return;
  }
  hub->PopupController->ShowCarInfoPopup(CarID);
}

void GarageElement::OnButtonClicked() {
  PlayClickSound();
  UserController* users = _userRef.Get();
  if (_garageController == nullptr || users == nullptr) return;

  if (_garageController->IsCarPurchased(CarID)) {
    users->SetSelectedCarId(CarID);
  } else {
    const int price = _garageController->GetCarPrice(CarID);
    const int gold = users->GetGold();
    if (gold >= price) {
      // Each step saves the record and tells its listeners; the race flow swaps the car on
      // the selection.
      std::vector<int>& inventory = users->GetCarInventory();
      // The car joins the inventory before it is selected, so the selection does not name a car
      // the inventory lacks.
      inventory.push_back(CarID);
      users->SetCarInventory(inventory);
      users->SetSelectedCarId(CarID);
      users->SetGold(gold - price);
      if (auto* topBar = runtime().FindObjectOfType<TopBarUI>()) topBar->UpdateGold();
    } else {
      ShowNotEnoughGold();
    }
  }
  // Still needed after a purchase: the gold changes after the inventory and selection calls, and
  // this card does not listen for gold.
  Refresh();
}

}  // namespace orvane

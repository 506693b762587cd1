/*
 * Shows one car and lets the player select or buy it. Init gathers the controllers from the hub,
 * loads the car's data and fills the controls and bars; selecting or buying runs LayoutControls
 * again, so the buttons follow the player record. A purchase goes to the backend, and its answer
 * is handled in two parts: ApplyBuyResponse updates the record through the hub, while the dialog
 * is touched only if it still exists.
 */
#include "garage/CarInfoPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backend/BuyCarResponseDTO.h"
#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ConfigController.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

void CarInfoPopup::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _popupController = hub->PopupController;
  _garageController = hub->GarageController;
  _userController = hub->UserController;
  _configController = hub->ConfigController;
  _networkController = hub->NetworkController;
  _analyticsController = hub->AnalyticsController;
}

void CarInfoPopup::Init(int carID) {
  TakeReferences();
  _carID = carID;
  if (_garageController != nullptr) {
    _carPrice = _garageController->GetCarPrice(carID);
    // Copied, so the popup holds no pointer into CarList.
    if (const CarTemplate* car = _garageController->GetCarFromId(carID)) _car = *car;
  }
  if (TitleText != nullptr) TitleText->SetText(_car.CarName);
  if (CarImage != nullptr) {
    CarImage->SetSprite(Sprite{_car.StoreSprite});
    if (DrawCarPicture) DrawCarPicture(CarImage->gameObject(), carID);
  }
  // Kept on the first Init only: by a later one LayoutControls may have painted the button red,
  // and that would be taken for the normal look.
  if (BuyButtonImage != nullptr && !_buyLookKept) {
    _buySprite = BuyButtonImage->sprite();
    _buyColor = BuyButtonImage->color();
    _buyLookKept = true;
  }
  LayoutControls();
  LayoutBars();
}

void CarInfoPopup::LayoutControls() {
  // Everything is hidden first, so each path below reveals at most one control.
  if (SelectButton != nullptr) SelectButton->gameObject().SetActive(false);
  if (SelectedButton != nullptr) SelectedButton->SetActive(false);
  if (BuyButton != nullptr) BuyButton->gameObject().SetActive(false);
  if (_garageController == nullptr || _userController == nullptr) return;
  if (_garageController->IsCarPurchased(_carID)) {
    const bool selected = _userController->GetSelectedCarId() == _carID;
    if (selected && SelectedButton != nullptr) SelectedButton->SetActive(true);
    if (!selected && SelectButton != nullptr) SelectButton->gameObject().SetActive(true);
    return;
  }
  if (PriceText != nullptr) PriceText->SetText(Format::FormatN0(_carPrice));
  if (BuyButton != nullptr) BuyButton->gameObject().SetActive(true);
  if (BuyButtonImage != nullptr) {
    // With a price of 500, 499 gold is poor and 500 is enough. Without a red sprite the button
    // still takes the red colour.
    const bool poor = _userController->GetGold() < _carPrice;
    BuyButtonImage->SetSprite(poor && !RedButtonSprite.empty() ? RedButtonSprite : _buySprite);
    BuyButtonImage->SetColor(poor ? RedButtonColor : _buyColor);
  }
}

void CarInfoPopup::LayoutBars() {
  if (_garageController == nullptr || _configController == nullptr) return;
  const CarConfigDTO config = _garageController->GetCarConfig(_carID);
  const std::array<int, 4> levels{config.speed, config.acceleration, config.boostForce, config.boostStorage};
  const std::array<std::size_t, 4> tables{
      _configController->SpeedLevelInfos().size(), _configController->AccelerationLevelInfos().size(),
      _configController->BoostForceLevelInfos().size(), _configController->BoostStorageLevelInfos().size()};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Level 3 in a table of 10 gives 0.3, a bar 146.1 wide at the default width of 487; an empty
    // table gives 0 and avoids the division.
    const float share = tables[i] > 0 ? static_cast<float>(levels[i]) / static_cast<float>(tables[i]) : 0.0f;
    if (RectTransform* bar = UpgradeProgressImages[i])
      bar->SetSizeDelta(Vector2(_progressMaxWidth * share, _progressHeight));
    if (Text* label = UpgradeLevelTexts[i]) label->SetText(std::to_string(levels[i]));
  }
}

void CarInfoPopup::OnSelectButtonClicked() {
  PlayClickButtonAudio();
  if (_userController != nullptr) _userController->SetSelectedCarId(_carID);
  LayoutControls();
  if (_popupController != nullptr) _popupController->CloseActivePopup(true);
}

void CarInfoPopup::OnCloseButtonClicked() { CloseWithClick(); }

void CarInfoPopup::OnBuyButtonClicked() {
  PlayClickButtonAudio();
  if (_userController == nullptr || _popupController == nullptr) return;
  // Checked locally first, so a purchase the player plainly cannot afford sends no request.
  if (_userController->GetGold() < _carPrice) {
    _popupController->ShowNoGoldWarningPopup();
    return;
  }
  if (_networkController == nullptr) {
    runtime().log().Error("car details: no backend client; the car cannot be bought");
    _popupController->ShowNoConnectionPopup();
    return;
  }
  if (Loading != nullptr) Loading->SetActive(true);
  // One purchase at a time.
  if (BuyButton != nullptr) BuyButton->SetInteractable(false);
  // The answer may arrive after the dialog has gone, so the callback holds this reference and
  // tests it instead of capturing this.
  auto self = RefAs<CarInfoPopup>();
  const int carId = _carID;
  _networkController->BuyCarRequest(carId, [self, carId](const BuyCarResponseDTO& response) {
    // Applied before LayoutControls, which reads the new inventory, selection and gold; otherwise
    // the buy button would come back for a car now owned.
    ApplyBuyResponse(carId, response);
    CarInfoPopup* popup = self.Get();
    ControllerManager* hub = ControllerManager::Instance;
    PopupController* popups = hub != nullptr ? hub->PopupController : nullptr;
    if (popup != nullptr) {
      if (popup->Loading != nullptr) popup->Loading->SetActive(false);
      if (popup->BuyButton != nullptr) popup->BuyButton->SetInteractable(true);
      popup->LayoutControls();
    }
    if (popups == nullptr) return;
    // A failed request is reported even when the dialog has closed, a shortage of gold only while
    // it is open.
    if (!response.success) {
      popups->ShowNoConnectionPopup();
    } else if (response.status == BuyCarStatus::NOT_ENOUGH_GOLD && popup != nullptr) {
      popups->ShowNoGoldWarningPopup();
    }
  });
}

void CarInfoPopup::ApplyBuyResponse(int carId, const BuyCarResponseDTO& response) {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr || hub->UserController == nullptr) return;
  UserController& users = *hub->UserController;
  if (!response.success) return;
  // ALREADY_BOUGHT counts as owned, so a local record that lacks the car gains it.
  const bool owned = response.status == BuyCarStatus::SUCCESSFUL || response.status == BuyCarStatus::ALREADY_BOUGHT;
  if (owned) {
    std::vector<int>& inventory = users.GetCarInventory();
    // An answer for a car the list already holds must not list it twice.
    if (carId != 0 && std::find(inventory.begin(), inventory.end(), carId) == inventory.end()) {
      inventory.push_back(carId);
    }
    users.SetCarInventory(inventory);
    users.SetSelectedCarId(carId);
  }
  // The balance comes from the answer as a total, for unowned statuses too, so NOT_ENOUGH_GOLD
  // also replaces the local figure.
  users.SetGold(response.gold);
  if (owned && hub->AnalyticsController != nullptr) hub->AnalyticsController->BuyCarEvent(carId);
}

}  // namespace orvane

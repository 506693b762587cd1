#pragma once

#include <array>
#include <functional>

#include "garage/CarTemplate.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Sprite.h"
#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

class AnalyticsController;
class ConfigController;
class GarageController;
class NetworkController;
class UserController;
struct BuyCarResponseDTO;

// A car's details: name, picture, the four stat bars with their levels, and select or buy
// (through the backend) controls.
class CarInfoPopup : public Popup {
 public:
  // Speed, acceleration, boost force, boost storage.
  std::array<platform::Text*, 4> UpgradeLevelTexts{};
  std::array<platform::RectTransform*, 4> UpgradeProgressImages{};
  platform::Text* TitleText = nullptr;
  platform::Image* CarImage = nullptr;
  platform::Button* BuyButton = nullptr;
  platform::Image* BuyButtonImage = nullptr;
  platform::Text* PriceText = nullptr;
  platform::Sprite RedButtonSprite;
  // The buy control's colour when the player cannot afford the car.
  platform::Color RedButtonColor = platform::Color::Rgb(236, 68, 68);
  platform::Button* SelectButton = nullptr;
  platform::GameObject* SelectedButton = nullptr;
  platform::CanvasGroup* Group = nullptr;
  platform::GameObject* Loading = nullptr;
  float _progressMaxWidth = 487.0f;
  // Height of every bar; the layout's own unit size.
  float _progressHeight = 50.0f;
  // Draws the car into CarImage (scene art); none: the picture is the StoreSprite alone.
  std::function<void(platform::GameObject& frame, int carId)> DrawCarPicture;

  void Init(int carID);
  void OnBuyButtonClicked();
  void OnSelectButtonClicked();
  void OnCloseButtonClicked();

  int CarID() const { return _carID; }

 private:
  void TakeReferences();
  void LayoutControls();
  void LayoutBars();
  // The record side of a buy answer; runs even when the dialog has gone meanwhile.
  static void ApplyBuyResponse(int carId, const BuyCarResponseDTO& response);

  int _carID = 0;
  int _carPrice = 0;
  CarTemplate _car;
  platform::Sprite _buySprite;
  platform::Color _buyColor = platform::Color::White();
  bool _buyLookKept = false;
  PopupController* _popupController = nullptr;
  GarageController* _garageController = nullptr;
  UserController* _userController = nullptr;
  ConfigController* _configController = nullptr;
  NetworkController* _networkController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
};

}  // namespace orvane

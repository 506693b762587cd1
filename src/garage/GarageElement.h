#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class AudioController;
class GarageController;
class UserController;

// One car in the garage list: selected, owned, or for sale (locked while the player cannot
// afford it). Its control selects an owned car or buys it on the spot with gold; its details
// control opens the car details dialog.
class GarageElement : public platform::Component {
 public:
  enum class State { Selected, Owned, ForSale, Locked };

  int CarID = 0;
  platform::Text* TitleText = nullptr;
  platform::Image* CarImage = nullptr;
  platform::Text* PriceText = nullptr;
  platform::GameObject* GreenButton = nullptr;    // owned and selected
  platform::GameObject* PurpleButton = nullptr;   // owned, not selected
  platform::GameObject* OrangeButton = nullptr;   // for sale, shows PriceText
  platform::GameObject* LockedOverlay = nullptr;  // for sale but too expensive for now

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Refresh();
  void OnButtonClicked();
  // The card's details control: opens the car details dialog.
  void OnDetailsButtonClicked();

  // What the entry shows now.
  State CurrentState() const;

 private:
  static void Show(platform::GameObject* object, bool visible);
  void PlayClickSound();
  void ShowNotEnoughGold();

  GarageController* _garageController = nullptr;
  UserController* _userController = nullptr;
  AudioController* _audioController = nullptr;
  // The player record outlives the menu; unsubscribe only while it is still there.
  platform::ObjectRef<UserController> _userRef;
  bool _subscribed = false;
};

}  // namespace orvane

#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class InputField;
class RectTransform;
class Text;
}  // namespace platform

class GaragePageUI;
class MainMenuUI;
class SettingsController;
class UserController;

// The main menu over the waiting car: the tap-to-play overlay, the gold and level labels, the
// sound and vibration toggles, the garage overlay and a developer field for jumping to a level.
// Tap to play slides the controls off screen while the race flow starts the level (it listens to
// the same control); EnableMenu slides them back after the end page.
class MenuUI : public platform::Component {
 public:
  // Anchored x of the sliding controls: shown, and slid off screen during a race.
  static constexpr float GarageButtonShownX = -6.6f;
  static constexpr float GarageButtonHiddenX = -91.0f;
  static constexpr float GoldShownX = 14.1f;
  static constexpr float GoldHiddenX = -105.0f;
  static constexpr float LevelShownX = 12.0f;
  static constexpr float LevelHiddenX = -152.4f;
  static constexpr float ToggleShownX = 0.0f;
  static constexpr float ToggleHiddenX = 56.4f;
  static constexpr float GarageFadeSeconds = 0.2f;

  platform::Canvas* MenuUICanvas = nullptr;
  platform::Canvas* GaragePageCanvas = nullptr;
  platform::CanvasGroup* GaragePageCanvasGroup = nullptr;
  platform::GameObject* TapToPlayParent = nullptr;
  // The tap-to-play control; the race flow listens to the same control.
  platform::Button* TapToPlayButton = nullptr;
  platform::RectTransform* GarageButtonTransform = nullptr;
  platform::RectTransform* GoldParentTransform = nullptr;
  platform::Button* GarageButton = nullptr;
  // Closes the garage overlay.
  platform::Button* GarageCloseButton = nullptr;
  platform::Text* GoldText = nullptr;
  platform::Text* LevelText = nullptr;
  platform::Button* VibrationButton = nullptr;
  platform::Button* SoundButton = nullptr;
  // The garage list inside the overlay.
  class GaragePageUI* GaragePageUI = nullptr;
  // The garage list of the menu's garage page; refreshed with the overlay's.
  class GaragePageUI* PageGarageUI = nullptr;
  platform::InputField* InputField = nullptr;
  platform::GameObject* LevelChangeContainer = nullptr;
  // The page strip: no page swipes while the garage overlay is open over it.
  MainMenuUI* MainMenu = nullptr;
  // The toggles' pictures, one shown per state.
  platform::GameObject* SoundOnIcon = nullptr;
  platform::GameObject* SoundOffIcon = nullptr;
  platform::GameObject* VibrationOnIcon = nullptr;
  platform::GameObject* VibrationOffIcon = nullptr;

  float _animationDuration = 0.2f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The tap-to-play control: hides the menu while the race runs.
  void OnTapToPlayClicked();
  // Shows the menu again after the end page.
  void EnableMenu();
  // A short pulse of the gold counter: what the player tried costs more than they have.
  void PulseGold();
  void OnGarageButtonClicked();
  void CloseGaragePage();
  void OnMuteVibrateClicked();
  void OnMuteAudioClicked();
  // End of editing in the developer level field.
  void OnLevelChanged();

  bool IsGaragePageOpen() const;

 private:
  void OnGoldUpdated();
  void OnLevelUpdated();
  void OnSelectedCarUpdated();
  void RefreshGarageLists();
  void RefreshToggleIcons();
  void SlideControls(float garageX, float goldX, float levelX, float toggleX, bool hideWhenDone);
  void Slide(platform::RectTransform* rect, float x, bool hideWhenDone);
  void OnLevelFieldEdited(std::string text);

  SettingsController* _settingsController = nullptr;
  UserController* _userController = nullptr;
  // The player record outlives this scene; unsubscribe only while it is still there.
  platform::ObjectRef<UserController> _userRef;
  bool _subscribed = false;
};

}  // namespace orvane

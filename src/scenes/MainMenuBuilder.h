#pragma once

namespace orvane::platform {
class Runtime;
}  // namespace orvane::platform

namespace orvane {

class GameplayController;
class MenuUI;

struct MainMenuOptions {
  // The developer field for jumping to a level (a debug build's setting).
  bool developerLevelField = false;
};

// Builds the main menu into the current scene and wires it: the page strip (store, main and
// garage pages) with its tab bar, the gold counter, level label and toggles, the tap-to-play
// overlay (which also starts the race flow) and the garage overlay.
class MainMenuBuilder {
 public:
  // Object paths, for bots and tests.
  static constexpr const char* TapToPlayButtonPath = "MenuCanvas/TapToPlay/TapToPlayButton";
  static constexpr const char* StoreTabPath = "MenuCanvas/TabBar/StoreTab";
  static constexpr const char* HomeTabPath = "MenuCanvas/TabBar/HomeTab";
  static constexpr const char* GarageTabPath = "MenuCanvas/TabBar/GarageTab";
  static constexpr const char* StoreWatchVideoPath = "MenuCanvas/DragArea/StorePage/VideoGoldOffer/WatchVideoButton";
  static constexpr const char* GarageButtonPath = "MenuCanvas/DragArea/MainPage/GarageButton";
  static constexpr const char* GarageCloseButtonPath = "MenuCanvas/GaragePageCanvas/Panel/CloseButton";
  static constexpr const char* SettingsButtonPath = "MenuCanvas/DragArea/MainPage/SettingsButton";
  static constexpr const char* SocialButtonPath = "MenuCanvas/DragArea/MainPage/SocialButton";
  static constexpr const char* SoundButtonPath = "MenuCanvas/Header/SoundButton";
  static constexpr const char* VibrationButtonPath = "MenuCanvas/Header/VibrationButton";
  // Car cards: append the car id ("...Content/Car3").
  static constexpr const char* GaragePageCarsPath = "MenuCanvas/DragArea/GaragePage/List/Viewport/Content/Car";
  static constexpr const char* GarageOverlayCarsPath = "MenuCanvas/GaragePageCanvas/Panel/List/Viewport/Content/Car";
  static constexpr const char* LevelFieldPath = "MenuCanvas/LevelChangeContainer/InputField";

  // The menu canvas's layout size; it is scaled to the screen's width.
  static constexpr float ReferenceWidth = 450.0f;
  static constexpr float ReferenceHeight = 975.0f;

  static MenuUI& Build(platform::Runtime& runtime, GameplayController& flow, const MainMenuOptions& options = {});
};

inline MenuUI& BuildMainMenu(platform::Runtime& runtime, GameplayController& flow,
                             const MainMenuOptions& options = {}) {
  return MainMenuBuilder::Build(runtime, flow, options);
}

}  // namespace orvane

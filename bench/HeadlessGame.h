#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchLevels.h"
#include "app/AssetLocator.h"
#include "app/AutoplayBot.h"
#include "app/DesktopServices.h"
#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayScene.h"
#include "ui/menus/EndGamePage.h"

namespace orvane::bench {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 2340;

// The game on the headless desktop services in a temporary data folder, on the fixed clock.
class HeadlessGame {
 public:
  HeadlessGame() {
    std::string pattern = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _dir = pattern;
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{AssetsDir(), _dir});
    runtime->log().SetSink([](platform::LogLevel, std::string_view) {});
    runtime->Get<platform::Input>().SetWindowSize(kScreenWidth, kScreenHeight);
    _services = std::make_unique<app::DesktopServices>(*runtime, app::DesktopServices::Paths{AssetsDir(), _dir}, true);
    _services->Install();
  }
  ~HeadlessGame() {
    _services.reset();
    runtime.reset();
    std::error_code ec;
    if (!_dir.empty()) fs::remove_all(_dir, ec);
  }

  // One frame as the headless front end runs it.
  void Frame() {
    runtime->Frame(kFrame);
    _services->Poll(kFrame);
    runtime->EndFrame();
  }
  double Now() const { return runtime->time().timeAsDouble(); }
  GameplayController* Flow() { return runtime->FindObjectOfType<GameplayController>(); }

  // Boots into the gameplay scene and waits for the menu to be tappable. A level above 0 is
  // put in the fresh record before the gameplay scene opens, so the menu offers that level.
  bool BootToMenu(int level = 0) {
    RegisterGameScenes(*runtime);
    runtime->scenes().LoadScene(LoaderSceneName);
    bool levelSet = level <= 0;
    for (int i = 0; i < 600; ++i) {
      Frame();
      if (!levelSet && ControllerManager::Instance != nullptr && ControllerManager::Instance->UserController != nullptr &&
          ControllerManager::Instance->UserController->IsUserRegistered()) {
        ControllerManager::Instance->UserController->SetLevel(level);
        levelSet = true;
      }
      if (!levelSet) continue;
      if (runtime->scenes().activeScene().name() != GameplaySceneName || Flow() == nullptr) continue;
      platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
      if (dark == nullptr || !dark->gameObject().activeInHierarchy()) return true;
    }
    return false;
  }

  // The game's own bot plays one race as `orvane --headless --autoplay 1` does: a look at the
  // menu, tap to play, the level's stored proof, the end page left through its controls, back
  // on the menu. Answers whether the race was won.
  bool AutoplayRace() {
    platform::GameObject* object = runtime->CreateObject("AutoplayBot");
    runtime->DontDestroyOnLoad(object);
    auto& bot = object->AddComponent<app::AutoplayBot>();
    bot.Configure(1, nullptr);
    UserController& user = *ControllerManager::Instance->UserController;
    const int before = user.GetLevel();
    for (int i = 0; i < 60 * 300 && !bot.Done(); ++i) {
      bot.BeforeFrame();
      Frame();
    }
    const bool won = bot.Done() && !bot.Stalled() && user.GetLevel() > before;
    runtime->Destroy(object);
    return won;
  }

  void LeaveEndPage() {
    if (Flow()->EndGamePage->IsOpen()) Flow()->EndGamePage->ClosePopup();
    Frame();
  }

  std::unique_ptr<platform::Runtime> runtime;

 private:
  fs::path _dir;
  std::unique_ptr<app::DesktopServices> _services;
};

}  // namespace orvane::bench

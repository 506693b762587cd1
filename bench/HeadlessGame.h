#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/AssetLocator.h"
#include "app/DesktopServices.h"
#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"
#include "race/GameplayController.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayScene.h"
#include "ui/menus/EndGamePage.h"

namespace orvane::bench {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 2340;

inline fs::path AssetsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  app::AssetLocator::Inputs inputs = app::AssetLocator::Inputs::FromProcess(ec ? "" : exe.c_str());
  return app::AssetLocator::Find(inputs).value_or(fs::path("assets"));
}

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

  void Frame() {
    runtime->Frame(kFrame);
    runtime->EndFrame();
  }
  double Now() const { return runtime->time().timeAsDouble(); }
  GameplayController* Flow() { return runtime->FindObjectOfType<GameplayController>(); }

  // Boots into the gameplay scene and waits for the menu to be tappable.
  bool BootToMenu() {
    RegisterGameScenes(*runtime);
    runtime->scenes().LoadScene(LoaderSceneName);
    for (int i = 0; i < 600; ++i) {
      Frame();
      if (runtime->scenes().activeScene().name() != GameplaySceneName || Flow() == nullptr) continue;
      platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
      if (dark == nullptr || !dark->gameObject().activeInHierarchy()) return true;
    }
    return false;
  }

  // Tap to play, then hold until the end page opens. Answers the simulated seconds it took.
  double PlayLevel() {
    platform::UiQuery ui(*runtime, [this] { Frame(); });
    const double start = Now();
    ui.Click("MenuCanvas/TapToPlay/TapToPlayButton");
    auto& input = runtime->Get<platform::Input>();
    input.SetPointer(true, platform::Vector2(kScreenWidth / 2.0f, kScreenHeight / 2.0f));
    for (int i = 0; i < 60 * 60 && !Flow()->EndGamePage->IsOpen(); ++i) Frame();
    input.SetPointer(false, platform::Vector2(kScreenWidth / 2.0f, kScreenHeight / 2.0f));
    Frame();
    return Now() - start;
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

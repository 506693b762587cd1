#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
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
#include "race/Car.h"
#include "race/GameplayController.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayScene.h"
#include "ui/menus/EndGamePage.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 2340;

fs::path AssetsDir() {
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

// A full level from tap-to-play to the end page; the counter is simulated seconds per second of
// wall-clock time (above 1 the game runs faster than real time).
void BM_RaceFlow_FullLevel(benchmark::State& state) {
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame game;
    if (!game.BootToMenu()) {
      state.SkipWithError("the gameplay scene did not open");
      break;
    }
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    simulated += game.PlayLevel();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    game.LeaveEndPage();
    state.ResumeTiming();
  }
  state.counters["sim_seconds_per_second"] = wall > 0 ? simulated / wall : 0.0;
  state.counters["level_sim_seconds"] = state.iterations() > 0 ? simulated / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RaceFlow_FullLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// One simulated frame of a race at 1080 x 2340 (the drawing is the front end's, not measured
// here), with the car held down on the track; a finished race goes back to the menu and starts again.
void BM_RaceFlow_RaceFrame1080x2340(benchmark::State& state) {
  HeadlessGame game;
  if (!game.BootToMenu()) {
    state.SkipWithError("the gameplay scene did not open");
    return;
  }
  auto& input = game.runtime->Get<platform::Input>();
  const platform::Vector2 centre(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
  auto startRace = [&] {
    GameplayController* flow = game.Flow();
    flow->OnTapToPlayClicked();
    input.SetPointer(true, centre);
  };
  startRace();
  double raceSeconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    game.Frame();
    raceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    GameplayController* flow = game.Flow();
    if (flow->EndGamePage->IsOpen()) {
      input.SetPointer(false, centre);
      game.LeaveEndPage();
      startRace();
    }
    state.ResumeTiming();
  }
  // The same number of frames of a bare runtime, for the ratio.
  platform::Runtime bare;
  bare.log().SetSink([](platform::LogLevel, std::string_view) {});
  const auto begin = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    bare.Frame(kFrame);
    bare.EndFrame();
  }
  const double bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  state.counters["x_empty_frame"] = bareSeconds > 0 ? raceSeconds / bareSeconds : 0.0;
  state.counters["frames_per_second"] = raceSeconds > 0 ? static_cast<double>(state.iterations()) / raceSeconds : 0.0;
}
BENCHMARK(BM_RaceFlow_RaceFrame1080x2340)->Unit(benchmark::kMicrosecond);

// The bare baseline: one frame of a runtime with an empty scene.
void BM_RaceFlow_EmptyFrameBaseline(benchmark::State& state) {
  platform::Runtime runtime;
  runtime.log().SetSink([](platform::LogLevel, std::string_view) {});
  runtime.Get<platform::Input>().SetWindowSize(kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    runtime.Frame(kFrame);
    runtime.EndFrame();
  }
}
BENCHMARK(BM_RaceFlow_EmptyFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

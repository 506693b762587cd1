/*
 * Applies device-wide settings when the hub wakes, lets the first hub claim Instance and then
 * starts the configuration controller. Other code reaches the controllers through that static
 * pointer. Destruction gives the claim up only if this hub still holds it.
 */
#include "boot/ControllerManager.h"

#include <chrono>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "profile/ConfigController.h"

namespace orvane {

ControllerManager* ControllerManager::Instance = nullptr;

namespace {

int LocalMilliseconds() {
  using namespace std::chrono;
  return static_cast<int>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
}

}  // namespace

void ControllerManager::Awake() {
  platform::Runtime& rt = runtime();
  rt.log().SetEnabled(false);
  auto& input = rt.Get<platform::Input>();
  input.SetRunInBackground(false);
  rt.time().SetTargetFrameRate(60);
  input.SetSleepTimeout(platform::Input::NeverSleep);
  rt.random().InitState(LocalMilliseconds());

  // Wide phone screens render at three quarters of their size.
  const int width = input.screenWidth();
  const int height = input.screenHeight();
  if (width >= 1000) {
    // A 2000 by 1200 screen becomes 1500 by 900; a width of 999 is left alone.
    input.SetResolution(static_cast<int>(static_cast<double>(width) * 0.75),
                        static_cast<int>(static_cast<double>(height) * 0.75), true);
  }

  if (Instance == nullptr) {
    Instance = this;
    rt.DontDestroyOnLoad(&gameObject());
  } else {
    rt.log().Error("ControllerManager already exist!");
  }

  if (ConfigController) ConfigController->Init();
}

void ControllerManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ControllerManager::RestartGame() {
  // Cleared before the load, so the next hub finds Instance free even if this object still exists.
  Instance = nullptr;
  runtime().scenes().LoadScene("StarterScene");
  runtime().Destroy(&gameObject());
}

}  // namespace orvane

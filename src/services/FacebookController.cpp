#include "services/FacebookController.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/device/IFacebook.h"

namespace orvane {

platform::IFacebook* FacebookController::Sdk() {
  if (_sdk == nullptr) _sdk = runtime().Find<platform::IFacebook>();
  return _sdk;
}

void FacebookController::Awake() {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) {
    runtime().log().Warning("FacebookController: no Facebook service; app events are dropped");
    return;
  }
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  sdk->Initialize([self = RefAs<FacebookController>()](bool) {
    if (FacebookController* controller = self.Get()) controller->InitCallback();
  });
}

void FacebookController::InitCallback() {
  platform::IFacebook* sdk = Sdk();
  if (sdk != nullptr && sdk->IsInitialized()) {
    runtime().log().Debug("Succeed to Initialize the Facebook SDK");
    sdk->ActivateApp();
  } else {
    runtime().log().Debug("Failed to Initialize the Facebook SDK");
  }
}

void FacebookController::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& parameters) {
  LogEvent(eventName, std::nullopt, parameters);
}

void FacebookController::CustomEvent(const std::string& eventName, float valueToSum,
                                     const platform::AnalyticsParameters& parameters) {
  LogEvent(eventName, valueToSum, parameters);
}

void FacebookController::LogEvent(const std::string& eventName, std::optional<float> valueToSum,
                                  const platform::AnalyticsParameters& parameters) {
  platform::IFacebook* sdk = Sdk();
  if (sdk == nullptr) return;
  auto toSum = [&]() -> std::optional<double> {
    if (!valueToSum) return std::nullopt;
    return static_cast<double>(*valueToSum);
  };
  if (sdk->IsInitialized()) {
    sdk->LogAppEvent(eventName, toSum(), parameters);
    return;
  }
  // Each event sent before the SDK is ready starts its own initialisation and is handed over
  // after it, also when it failed.
  sdk->Initialize([self = RefAs<FacebookController>(), sdk, eventName, value = toSum(), parameters](bool) {
    FacebookController* controller = self.Get();
    if (controller == nullptr) return;
    controller->InitCallback();
    sdk->LogAppEvent(eventName, value, parameters);
  });
}

}  // namespace orvane

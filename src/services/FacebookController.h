#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/device/AnalyticsParameter.h"

namespace orvane {

namespace platform {
class IFacebook;
}

// Wraps the Facebook SDK: initialises it and reports app activation when the controller is
// created, and carries the analytics controller's app events, initialising the SDK on demand.
class FacebookController : public platform::Component {
 public:
  void Awake() override;

  // App event with a parameter dictionary.
  void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& parameters);
  // App event with a value to sum.
  void CustomEvent(const std::string& eventName, float valueToSum, const platform::AnalyticsParameters& parameters);

 private:
  platform::IFacebook* Sdk();
  void LogEvent(const std::string& eventName, std::optional<float> valueToSum,
                const platform::AnalyticsParameters& parameters);
  // Completion of an SDK initialisation.
  void InitCallback();

  platform::IFacebook* _sdk = nullptr;
};

}  // namespace orvane

#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/device/AnalyticsDependencyStatus.h"
#include "platform/device/AnalyticsParameter.h"

namespace orvane {

namespace platform {
class IAnalyticsSink;
}

class FacebookController;
class NetworkController;
class UserController;

// The single entry point for telemetry: each operation turns one game occurrence into events for
// the analytics SDK, the second (progression) SDK, Facebook app events and the runtime analytics
// service, and SendCrashReportLog feeds the crash-report log. Nothing is queued: what a sink
// cannot take at the moment is dropped. The analytics SDK and the crash log stay silent until
// the SDK's start-up check has reported status 0.
class AnalyticsController : public platform::Component {
 public:
  // Status before the check has answered ("unavailable for another reason").
  static constexpr int InitialDependencyStatus = 7;
  // Game seconds between the end of a race and its "level_end" event.
  static constexpr double LevelEndEventDelay = 1.0;
  // Setting holding the application's version text; "level_version" is its whole-number value.
  static constexpr const char* AppVersionSetting = "AppVersion";

  // Shapes of the second SDK's events as they reach its sink.
  static constexpr const char* ProgressionEvent = "progression";
  static constexpr const char* AdEvent = "ad";
  static constexpr const char* InterstitialPlacement = "InterstitialPlacement";
  static constexpr const char* RewardedPlacement = "RewarededPlacement";

  void Start() override;

  void SendAdvertisementEvent(const std::string& state);
  void SendInterstitialAdShownEvent();
  void SendRewardedAdShownEvent();
  void SendInterstitialFailedShowEvent();
  void SendRewardedAdFailedShowEvent();
  void SendInterstitialWatchEvent(int count);
  void SendRewardedWatchEvent(int count);
  // End-of-level page: a progression event of the second SDK.
  void SendLevelEndEvent(int level, bool isCompleted);
  // Race flow: "level_end" to the analytics SDK one second later. levelVersion is not sent;
  // the application's version number is.
  void SendLevelEndEvent(int level, int levelVersion, bool success);
  void SendSegment(int segmentId);
  void SendAbTestEvents();
  void BuyCarEvent(int carId);
  void SendClickEvent(const std::string& clickableName);
  void SendCrashReportLog(const std::string& log);

  int DependencyStatus() const { return _dependencyStatus; }
  bool IsAnalyticsAvailable() const { return _dependencyStatus == 0; }
  // Whole decimal number of a version text ("25" -> 25); 0 when it is anything else ("1.0.3").
  static int ParseVersionNumber(std::string_view versionText);

 private:
  enum class Slot { AnalyticsSdk, ProgressionSdk, RuntimeAnalytics, CrashLog };

  platform::IAnalyticsSink* Sink(Slot slot) const;
  FacebookController* Facebook();
  UserController* Users();
  void TakeReferences();
  void OnDependencyCheckCompleted(platform::AnalyticsDependencyStatus status);
  platform::Routine SendLevelEndLater(int level, int levelVersion, bool success);

  // The sinks by row of the event table.
  void ToAnalyticsSdk(std::string_view name, const platform::AnalyticsParameters& parameters = {});
  void ToProgressionSdk(std::string_view name, const platform::AnalyticsParameters& parameters);
  void ToRuntimeAnalytics(std::string_view name, const platform::AnalyticsParameters& parameters);
  void ToFacebook(const std::string& name, const platform::AnalyticsParameters& parameters);
  void ToFacebook(const std::string& name, float valueToSum, const platform::AnalyticsParameters& parameters);
  void SendAdEvent(const char* action, const char* adType, const char* placement, bool withNetwork);
  std::string AdNetworkName() const;

  FacebookController* _facebookController = nullptr;
  UserController* _userController = nullptr;
  NetworkController* _networkController = nullptr;
  int _dependencyStatus = InitialDependencyStatus;
  bool _checkStarted = false;
};

}  // namespace orvane

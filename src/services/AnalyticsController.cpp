/*
 * Sends the game's events to several analytics services. Each send method builds an event name
 * with parameters and hands them to one or more of the To... methods, which look up their
 * destination at the moment of sending and silently drop the event if there is none. Start asks
 * the analytics SDK to check its dependencies, and the answer lands in _dependencyStatus. While
 * that is nonzero, events for the analytics SDK and crash log lines are discarded, not queued; the
 * progression SDK, runtime analytics and Facebook do not wait for it.
 */
#include "services/AnalyticsController.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAdMediation.h"
#include "platform/device/IAnalyticsSink.h"
#include "platform/io/Settings.h"
#include "profile/UserController.h"
#include "services/AnalyticsSinks.h"
#include "services/FacebookController.h"

namespace orvane {

using platform::AnalyticsParameter;
using platform::AnalyticsParameters;
using platform::AnalyticsValue;

namespace {

// These build the AnalyticsValue explicitly, so a number always travels as a 64-bit integer and a
// text as a string, whatever type the caller had.
AnalyticsParameter Int(const char* name, std::int64_t value) { return {name, AnalyticsValue(value)}; }
AnalyticsParameter Text(const char* name, std::string value) { return {name, AnalyticsValue(std::move(value))}; }

}  // namespace

// Without a hub the pointers keep their present values, so this can be called again at any time.
// Facebook() and Users() rely on that to fill in references that were not available earlier.
void AnalyticsController::TakeReferences() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _facebookController = hub->FacebookController;
    _userController = hub->UserController;
    _networkController = hub->NetworkController;
  }
}

void AnalyticsController::Start() {
  TakeReferences();
  // A repeated Start refreshes the references but does not run a second dependency check. The flag
  // is set before the sink is looked up, so finding no sink also counts as having tried.
  if (_checkStarted) return;
  _checkStarted = true;
  if (platform::IAnalyticsSink* sdk = Sink(Slot::AnalyticsSdk)) {
    // The sink answers on the main thread; a controller gone by then (restart) ignores it.
    sdk->CheckDependencies([self = RefAs<AnalyticsController>()](platform::AnalyticsDependencyStatus status) {
      if (AnalyticsController* controller = self.Get()) controller->OnDependencyCheckCompleted(status);
    });
  } else {
    runtime().log().Warning("AnalyticsController: no analytics SDK sink; its events and the crash log stay off");
  }
  // The progression SDK needs no start-up step of its own behind its interface.
}

// Only a status of zero opens the gate that ToAnalyticsSdk and SendCrashReportLog test. Any other
// value is logged and keeps both closed.
void AnalyticsController::OnDependencyCheckCompleted(platform::AnalyticsDependencyStatus status) {
  _dependencyStatus = static_cast<int>(status);
  if (_dependencyStatus != 0) {
    runtime().log().Error("Could not resolve all analytics dependencies: " + std::to_string(_dependencyStatus));
  } else {
    runtime().log().Debug("Analytics dependencies resolved: " + std::to_string(_dependencyStatus));
  }
}

// Finds the sink for a slot anew on every call, so no sink pointer is held here that could go
// stale.
platform::IAnalyticsSink* AnalyticsController::Sink(Slot slot) const {
  platform::Runtime& rt = runtime();
  const AnalyticsSinks* sinks = rt.Find<AnalyticsSinks>();
  // Without a set of sinks, the single registered sink serves every slot. It then receives an
  // event once per slot addressed: SendSegment reaches it twice, through runtime analytics and
  // through the analytics SDK. When a set does exist, an empty slot yields null and does not fall
  // back to the single sink.
  if (sinks == nullptr) return rt.Find<platform::IAnalyticsSink>();
  switch (slot) {
    case Slot::AnalyticsSdk:
      return sinks->AnalyticsSdk.get();
    case Slot::ProgressionSdk:
      return sinks->ProgressionSdk.get();
    case Slot::RuntimeAnalytics:
      return sinks->RuntimeAnalytics.get();
    case Slot::CrashLog:
      return sinks->CrashLog.get();
  }
  return nullptr;
}

// Looks the controller up again if it was not there before, which covers events sent ahead of
// Start. The result can still be null, so callers test it.
FacebookController* AnalyticsController::Facebook() {
  if (_facebookController == nullptr) TakeReferences();
  return _facebookController;
}

UserController* AnalyticsController::Users() {
  if (_userController == nullptr) TakeReferences();
  return _userController;
}

// Reads the whole text as one decimal int and answers 0 for anything else. " +42 " gives 42, while
// "1.2", "12a", an empty text and a number too large for int all give 0.
int AnalyticsController::ParseVersionNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking the end position matters because from_chars stops without an error at the first
  // character it cannot use: "12a" would otherwise pass as 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::string AnalyticsController::AdNetworkName() const {
  const auto* ads = runtime().Find<platform::IAdMediation>();
  return ads != nullptr ? ads->NetworkName() : std::string();
}

// ---- sinks -----------------------------------------------------------------------------------

void AnalyticsController::ToAnalyticsSdk(std::string_view name, const AnalyticsParameters& parameters) {
  if (_dependencyStatus != 0) return;
  if (platform::IAnalyticsSink* sink = Sink(Slot::AnalyticsSdk)) sink->LogEvent(name, parameters);
}

void AnalyticsController::ToProgressionSdk(std::string_view name, const AnalyticsParameters& parameters) {
  if (platform::IAnalyticsSink* sink = Sink(Slot::ProgressionSdk)) sink->LogEvent(name, parameters);
}

void AnalyticsController::ToRuntimeAnalytics(std::string_view name, const AnalyticsParameters& parameters) {
  if (platform::IAnalyticsSink* sink = Sink(Slot::RuntimeAnalytics)) sink->LogEvent(name, parameters);
}

// Facebook is reached through its own controller, not a sink slot, so the dependency status has no
// effect here.
void AnalyticsController::ToFacebook(const std::string& name, const AnalyticsParameters& parameters) {
  if (FacebookController* facebook = Facebook()) facebook->CustomEvent(name, parameters);
}

void AnalyticsController::ToFacebook(const std::string& name, float valueToSum, const AnalyticsParameters& parameters) {
  if (FacebookController* facebook = Facebook()) facebook->CustomEvent(name, valueToSum, parameters);
}

// The network name is included only for ads that were shown. A failed show sends just action,
// adType and placement, in that order.
void AnalyticsController::SendAdEvent(const char* action, const char* adType, const char* placement,
                                      bool withNetwork) {
  AnalyticsParameters parameters{Text("action", action), Text("adType", adType)};
  if (withNetwork) parameters.push_back(Text("adNetwork", AdNetworkName()));
  parameters.push_back(Text("placement", placement));
  ToProgressionSdk(AdEvent, parameters);
}

// ---- operations ------------------------------------------------------------------------------

void AnalyticsController::SendAdvertisementEvent(const std::string& state) {
  ToFacebook("advertisement", {Text("state", state)});
}

void AnalyticsController::SendInterstitialAdShownEvent() {
  SendAdEvent("show", "interstitial", InterstitialPlacement, true);
}

void AnalyticsController::SendRewardedAdShownEvent() { SendAdEvent("show", "rewarded_video", RewardedPlacement, true); }

void AnalyticsController::SendInterstitialFailedShowEvent() {
  SendAdEvent("failed_show", "interstitial", InterstitialPlacement, false);
}

void AnalyticsController::SendRewardedAdFailedShowEvent() {
  SendAdEvent("failed_show", "rewarded_video", RewardedPlacement, false);
}

void AnalyticsController::SendInterstitialWatchEvent(int count) {
  // The count is part of the event name, for example InterstitialCount5, so the analytics SDK
  // needs no parameter for it, while Facebook gets the number as well.
  const std::string name = "InterstitialCount" + std::to_string(count);
  ToAnalyticsSdk(name);
  ToFacebook(name, {Int("count", count)});
}

void AnalyticsController::SendRewardedWatchEvent(int count) {
  const std::string name = "RewardedCount" + std::to_string(count);
  ToAnalyticsSdk(name);
  ToFacebook(name, {Int("count", count)});
}

// Goes at once to the progression SDK only; the three-argument overload feeds the analytics SDK
// instead. Winning level 7 sends "complete", "W1", "S1" and "Level7".
void AnalyticsController::SendLevelEndEvent(int level, bool isCompleted) {
  ToProgressionSdk(ProgressionEvent, {Text("status", isCompleted ? "complete" : "fail"), Text("progression01", "W1"),
                                      Text("progression02", "S1"),
                                      Text("progression03", "Level" + std::to_string(level))});
}

void AnalyticsController::SendLevelEndEvent(int level, int, bool success) {
  // The caller's level version is not what the dashboards group by: the build's number is.
  int version = 0;
  if (const auto* settings = runtime().Find<platform::Settings>()) {
    version = ParseVersionNumber(settings->GetString(AppVersionSetting));
  }
  StartRoutine(SendLevelEndLater(level, version, success));
}

// The arguments are plain values, so the coroutine keeps its own copies across the wait. The
// dependency status is tested only after the delay, so a check that completes in the meantime
// still lets the event through.
platform::Routine AnalyticsController::SendLevelEndLater(int level, int levelVersion, bool success) {
  co_await platform::WaitSeconds{LevelEndEventDelay};
  ToAnalyticsSdk("level_end",
                 {Int("level", level), Int("level_version", levelVersion), Int("level_success", success ? 1 : 0)});
}

void AnalyticsController::SendSegment(int segmentId) {
  const AnalyticsParameters parameters{Int("segmentId", segmentId)};
  ToRuntimeAnalytics("segment", parameters);
  // The segment number doubles as Facebook's value to sum: segment 3 is sent with 3.0 and also as
  // a parameter.
  ToFacebook("segment", static_cast<float>(segmentId), parameters);
  ToAnalyticsSdk("segment", {Int("segmentId", segmentId)});
}

void AnalyticsController::SendAbTestEvents() {
  UserController* users = Users();
  // -1 stands for no status, either because the user controller is missing or because it answers
  // so. The analytics SDK then gets nothing, while Facebook and runtime analytics still receive
  // the event with an empty parameter list.
  const int status = users != nullptr ? users->GetFogDensityAbStatus() : -1;
  AnalyticsParameters parameters;
  if (status != -1) {
    parameters.push_back(Int("fogDensity-ab-status", status));
    ToAnalyticsSdk("ab-test", {Int("fogDensity-ab-status", status)});
  }
  ToFacebook("ab-test", parameters);
  ToRuntimeAnalytics("ab-test", parameters);
}

void AnalyticsController::BuyCarEvent(int carId) {
  ToFacebook("buy_car", {Int("carId", carId)});
  ToAnalyticsSdk("buy_car", {Int("carId", carId)});
}

void AnalyticsController::SendClickEvent(const std::string& clickableName) {
  ToRuntimeAnalytics("clicked", {Text("clickableName", clickableName)});
  ToFacebook("clicked", {Text("clickableName", clickableName)});
  ToAnalyticsSdk("clicked", {Text("clickableName", clickableName)});
}

void AnalyticsController::SendCrashReportLog(const std::string& log) {
  // The crash log has its own slot but shares the analytics SDK's gate, so lines written before
  // the check succeeds are lost.
  if (_dependencyStatus != 0) return;
  if (platform::IAnalyticsSink* sink = Sink(Slot::CrashLog)) sink->LogCrashLine(log);
}

}  // namespace orvane

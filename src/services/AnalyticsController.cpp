#include "services/AnalyticsController.h"

namespace orvane {

void AnalyticsController::SendAdvertisementEvent(const std::string&) {}
void AnalyticsController::SendInterstitialAdShownEvent() {}
void AnalyticsController::SendRewardedAdShownEvent() {}
void AnalyticsController::SendInterstitialFailedShowEvent() {}
void AnalyticsController::SendRewardedAdFailedShowEvent() {}
void AnalyticsController::SendInterstitialWatchEvent(int) {}
void AnalyticsController::SendRewardedWatchEvent(int) {}
void AnalyticsController::SendLevelEndEvent(int, bool) {}
void AnalyticsController::SendLevelEndEvent(int, int, bool) {}
void AnalyticsController::SendSegment(int) {}
void AnalyticsController::SendAbTestEvents() {}
void AnalyticsController::BuyCarEvent(int) {}
void AnalyticsController::SendClickEvent(const std::string&) {}
void AnalyticsController::SendCrashReportLog(const std::string&) {}

}  // namespace orvane

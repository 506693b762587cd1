#pragma once

#include <string>
#include "platform/core/Component.h"

namespace orvane {

class AnalyticsController : public platform::Component {
 public:
  void SendAdvertisementEvent(const std::string& state);
  void SendInterstitialAdShownEvent();
  void SendRewardedAdShownEvent();
  void SendInterstitialFailedShowEvent();
  void SendRewardedAdFailedShowEvent();
  void SendInterstitialWatchEvent(int count);
  void SendRewardedWatchEvent(int count);
  void SendLevelEndEvent(int level, bool isCompleted);
  void SendLevelEndEvent(int level, int levelVersion, bool success);
  void SendSegment(int segmentId);
  void SendAbTestEvents();
  void BuyCarEvent(int carId);
  void SendClickEvent(const std::string& clickableName);
  void SendCrashReportLog(const std::string& log);
};

}  // namespace orvane

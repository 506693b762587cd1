#pragma once

#include <string>

namespace orvane::platform {
class Settings;
}

namespace orvane::platform::desktop {

// How the desktop house ads behave. Fill and show failures are switches so a run can exercise
// the game's retry and failure paths without a real ad network.
struct HouseAdsOptions {
  static constexpr const char* FillSetting = "HouseAdsFill";
  static constexpr const char* FailShowSetting = "HouseAdsFailShow";
  static constexpr const char* LoadDelaySetting = "HouseAdsLoadDelay";
  static constexpr const char* InterstitialSecondsSetting = "HouseAdsInterstitialSeconds";
  static constexpr const char* RewardedSecondsSetting = "HouseAdsRewardedSeconds";
  static constexpr const char* CloseAtEndSetting = "HouseAdsCloseAtEnd";

  // Seconds from a load request to its answer.
  double loadDelaySeconds = 1.0;
  // Countdown of each kind of ad on screen.
  double interstitialSeconds = 5.0;
  double rewardedSeconds = 10.0;
  // Loads succeed (true) or fail with "no fill".
  bool fill = true;
  // Every show fails to display.
  bool failShow = false;
  // The ad closes by itself when its countdown ends, so unattended runs never stall on it.
  bool closeAtEnd = true;
  std::string rewardLabel = "coins";
  int rewardAmount = 1;

  // The defaults above, overridden by the settings that are present. Negative or non-finite
  // durations count as 0.
  static HouseAdsOptions FromSettings(const Settings& settings);
};

}  // namespace orvane::platform::desktop

/*
 * Builds the ad options from settings, using each field's default as the fallback for its own key.
 */
#include "platform/device/desktop/HouseAdsOptions.h"

#include <cmath>

#include "platform/io/Settings.h"

namespace orvane::platform::desktop {

namespace {

// A bad stored value becomes 0, not the fallback: -3 or NaN gives 0.0, so a load is answered at
// the next tick.
double Seconds(const Settings& settings, const char* key, double fallback) {
  const double value = settings.GetDouble(key, fallback);
  return std::isfinite(value) && value > 0 ? value : 0.0;
}

// Read as an integer, so 2 or -1 also switches the option on.
bool Switch(const Settings& settings, const char* key, bool fallback) {
  return settings.GetInt(key, fallback ? 1 : 0) != 0;
}

}  // namespace

// The reward label and amount have no setting and keep their defaults.
HouseAdsOptions HouseAdsOptions::FromSettings(const Settings& settings) {
  HouseAdsOptions options;
  options.loadDelaySeconds = Seconds(settings, LoadDelaySetting, options.loadDelaySeconds);
  options.interstitialSeconds = Seconds(settings, InterstitialSecondsSetting, options.interstitialSeconds);
  options.rewardedSeconds = Seconds(settings, RewardedSecondsSetting, options.rewardedSeconds);
  options.fill = Switch(settings, FillSetting, options.fill);
  options.failShow = Switch(settings, FailShowSetting, options.failShow);
  options.closeAtEnd = Switch(settings, CloseAtEndSetting, options.closeAtEnd);
  return options;
}

}  // namespace orvane::platform::desktop

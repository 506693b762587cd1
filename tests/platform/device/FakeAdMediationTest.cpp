/*
 * Fixes the callback timing of the ad fake: loads and shows queue their results, and
 * DeliverPending hands them to the listeners. The listener turns callbacks into lines of text, so
 * a single vector comparison checks both content and order.
 */
#include "support/fakes/FakeAdMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::fakes {
namespace {

// The ad fake stands in for the mediation layer in every flow test, so its ordering must match
// what real callbacks do: never inside the call, reward before close.
class RecordingListener : public platform::IAdMediationListener {
 public:
  void OnInterstitialLoaded(const std::string& unit) override { events.push_back("loaded " + unit); }
  void OnInterstitialLoadFailed(const std::string& unit, int code) override {
    events.push_back("load failed " + unit + " " + std::to_string(code));
  }
  void OnInterstitialDisplayed(const std::string& unit) override { events.push_back("displayed " + unit); }
  void OnInterstitialDisplayFailed(const std::string& unit, int code) override {
    events.push_back("display failed " + unit + " " + std::to_string(code));
  }
  void OnInterstitialHidden(const std::string& unit) override { events.push_back("hidden " + unit); }
  // The "r" prefix tells rewarded events from interstitial ones, even for equal unit names.
  void OnRewardedLoaded(const std::string& unit) override { events.push_back("r loaded " + unit); }
  void OnRewardedHidden(const std::string& unit) override { events.push_back("r hidden " + unit); }
  void OnRewardReceived(const std::string& unit, const std::string&, int amount) override {
    events.push_back("reward " + unit + " " + std::to_string(amount));
  }
  std::vector<std::string> events;
};

TEST(FakeAdMediationTest, CallbacksWaitForDeliveryAndKeepTheSdkOrder) {
  FakeAdMediation ads;
  RecordingListener listener;
  ads.AddListener(&listener);
  bool initialized = false;

  ads.Initialize("key", "user", [&]() { initialized = true; });
  ads.LoadInterstitial("i");
  ads.LoadRewarded("r");
  // Nothing may be visible before delivery: no callback, no event and no ready ad.
  EXPECT_FALSE(initialized);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(ads.IsInterstitialReady("i"));

  ads.DeliverPending();
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(ads.IsInterstitialReady("i"));
  ads.ShowInterstitial("i");
  ads.ShowRewarded("r");
  ads.ShowRewarded("r");  // nothing ready any more
  ads.DeliverPending();

  // The second ShowRewarded leaves no line here, but CallCount below still includes it.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded i", "r loaded r", "displayed i", "hidden i",
                                                       "reward r 1", "r hidden r"}));
  EXPECT_EQ(ads.CallCount("ShowRewarded"), 2);
}

TEST(FakeAdMediationTest, ScriptedFailuresAndManualClose) {
  FakeAdMediation ads;
  RecordingListener listener;
  ads.AddListener(&listener);
  // With fill off, the load ends in a failure carrying the code set on the next line.
  ads.SetInterstitialFill(false);
  ads.SetLoadErrorCode(204);
  ads.LoadInterstitial("i");
  ads.DeliverPending();
  ads.SetInterstitialFill(true);
  // Without auto close the ad stays up after "displayed" until CloseInterstitial is called.
  ads.SetAutoClose(false);
  ads.LoadInterstitial("i");
  ads.DeliverPending();
  ads.ShowInterstitial("i");
  ads.DeliverPending();
  EXPECT_TRUE(ads.CloseInterstitial());
  // Removed after the close but before its delivery, so "hidden" must not reach the listener and
  // is absent from the expected list.
  ads.RemoveListener(&listener);
  ads.DeliverPending();

  EXPECT_EQ(listener.events, (std::vector<std::string>{"load failed i 204", "loaded i", "displayed i"}));
}

}  // namespace
}  // namespace orvane::fakes

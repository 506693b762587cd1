/*
 * Tests how advertising behaves between the game and the mediation SDK: loading, showing, spacing,
 * retries, rewards, watch counts and restarts. A small world boots the hub on its own runtime with
 * fakes for ads, analytics and Facebook, and tests then step frames by hand, because SDK answers
 * from the fake arrive in later frames and not inside the call. A test can also call the listener
 * directly to choose the exact order of callbacks. Results are read from the fake's call counts,
 * the analytics sink and the user's stored counters. The last two tests use the desktop house ads
 * and the full game instead.
 */
#include "services/AdvertisementController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/io/Json.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/device/desktop/HouseAds.h"
#include "platform/io/Settings.h"
#include "platform/ui/UiQuery.h"
#include "profile/HashStringHelper.h"
#include "profile/User.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "services/FacebookController.h"
#include "support/fakes/FakeAdMediation.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/Harness.h"
#include "support/fakes/FakeFacebook.h"

namespace orvane {
namespace {

using platform::IAdMediationListener;

// These strings go both into the settings the controller reads and into the calls the tests
// expect, so the two sides cannot drift apart.
constexpr const char* Interstitial = "test-interstitial";
constexpr const char* Rewarded = "test-rewarded";
constexpr const char* BannerUnit = "test-banner";
constexpr const char* SdkKey = "test-sdk-key";
constexpr const char* RecordSalt = "AdsSalt";

// Frames of a quarter second keep game time exact in binary, so the 40 s boundary is exact too.
constexpr double FrameSeconds = 0.25;

// The hub with the controllers advertising talks to, on a runtime of our own with the scripted
// mediation layer delivering on the main thread, booted the way the starter scene boots it.
struct AdsWorldOptions {
  bool adsRemoved = false;
  // The SDK's "initialised" answer waits for Ads().CompleteInitialization().
  bool holdInitialization = false;
  // The desktop house ads instead of the scripted fake (Ads() is then unusable).
  bool houseAds = false;
};

// The runtime owns the fakes and the hub, and the world keeps plain pointers to them. Everything
// that shapes the boot has to be passed as an option, since the constructor ends with the hub
// already launched.
class AdsWorld {
 public:
  explicit AdsWorld(AdsWorldOptions options = {}) : _backend(std::make_shared<platform::MemoryPreferenceBackend>()) {
    _runtime = std::make_unique<platform::Runtime>();
    platform::Runtime& rt = *_runtime;
    rt.log().SetSink([](platform::LogLevel, std::string_view) {});
    auto settings = std::make_unique<platform::Settings>();
    settings->LoadText(std::string(R"({"InterstitialAdUnitId":")") + Interstitial + R"(","RewardedAdUnitId":")" +
                       Rewarded + R"(","BannerAdUnitId":")" + BannerUnit + R"(","AdSdkKey":")" + SdkKey +
                       R"(","HashPrefix":"Pfx","RecordSalt":")" + RecordSalt + R"("})");
    rt.Set<platform::Settings>(std::move(settings));
    rt.Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(_backend));
    if (options.houseAds) {
      rt.Get<platform::Input>().SetWindowSize(1080, 2340);
      _houseAds = &rt.Set<platform::IAdMediation>(
          std::make_unique<platform::desktop::HouseAds>(rt, platform::desktop::HouseAdsOptions{}));
    } else {
      _ads = &rt.Set<platform::IAdMediation>(std::make_unique<fakes::FakeAdMediation>(&rt.mainThread()));
    }
    _sink = &rt.Set<platform::IAnalyticsSink>(std::make_unique<fakes::FakeAnalyticsSink>());
    rt.Set<platform::IFacebook>(std::make_unique<fakes::FakeFacebook>());
    // Both this and the stored record must be in place before Launch(), which loads the user and
    // asks the SDK to initialise.
    if (_ads != nullptr) _ads->SetInitializeAutomatically(!options.holdInitialization);
    if (options.adsRemoved) SeedRecordWithAdsRemoved();
    Launch();
  }
  ~AdsWorld() {
    _runtime.reset();
    // Instance is static and outlives this world; left set, it would point the next test at a
    // destroyed hub.
    ControllerManager::Instance = nullptr;
  }
  AdsWorld(const AdsWorld&) = delete;
  AdsWorld& operator=(const AdsWorld&) = delete;

  // ControllerManager.RestartGame in the same process: the hub goes, a new one boots, and the
  // mediation layer (a process-wide SDK) stays.
  void Restart() {
    // Only the hub is replaced. The runtime stays, and with it the fake with its loaded ads and
    // call counts, so counts after a restart include those from before. The frame lets the old hub
    // go before the new one is built.
    _runtime->Destroy(&_hub->gameObject());
    Frames(1);
    ControllerManager::Instance = nullptr;
    Launch();
  }
  void DestroyHub() {
    _runtime->Destroy(&_hub->gameObject());
    Frames(1);
    ControllerManager::Instance = nullptr;
    // From here on Controller(), Sdk(), User() and Analytics() must not be used, as they all go
    // through _hub.
    _hub = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      _runtime->Frame(FrameSeconds);
      _runtime->EndFrame();
    }
  }
  // Adding a half rounds to the nearest whole frame, so a tiny division error cannot lose one: 2.5
  // seconds are 10 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameSeconds + 0.5)); }
  float Now() { return _runtime->time().time(); }
  bool Click(std::string_view path) {
    // The query gets a way to step frames, so game time may move on during a click.
    platform::UiQuery query(*_runtime, [this] { Frames(1); });
    return query.Click(path);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no time. A limit of 1.0 means at most four frames.
    for (double t = 0; t < maxSeconds; t += FrameSeconds) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Lets the analytics services report as available. False while the analytics controller does
  // not forward anything to its sinks yet.
  bool AnalyticsLive() {
    _sink->CompleteDependencyCheck(platform::AnalyticsDependencyStatus::Available);
    Frames(2);
    // The probe line shows whether anything passes through the controller to the sink.
    Analytics().SendCrashReportLog("probe");
    const auto& lines = _sink->CrashLines();
    const bool live = std::find(lines.begin(), lines.end(), "probe") != lines.end();
    // Clears the probe but also everything recorded earlier, so call this before the actions whose
    // events are to be counted.
    _sink->Clear();
    return live;
  }
  int SinkEventCount(const std::string& name) const {
    const auto names = _sink->EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::vector<std::string> SinkEventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& name : _sink->EventNames()) {
      // rfind from position 0 can match only at the start, which makes this a plain prefix test.
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }
  // Ad events ("show" / "failed_show") of one ad type that reached the sink.
  int AdEvents(const std::string& action, const std::string& adType) const {
    int count = 0;
    for (const auto& event : _sink->Events()) {
      bool actionMatches = false;
      bool typeMatches = false;
      for (const auto& p : event.Parameters) {
        const auto* text = std::get_if<std::string>(&p.Value);
        if (text == nullptr) continue;
        actionMatches = actionMatches || (p.Name == "action" && *text == action);
        typeMatches = typeMatches || (p.Name == "adType" && *text == adType);
      }
      if (actionMatches && typeMatches) ++count;
    }
    return count;
  }
  bool CrashLogged(const std::string& line) const {
    const auto& lines = _sink->CrashLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  AdvertisementController& Controller() { return *_hub->AdvertisementController; }
  // The mediation callbacks as the SDK calls them.
  IAdMediationListener& Sdk() { return *_hub->AdvertisementController; }
  UserController& User() { return *_hub->UserController; }
  AnalyticsController& Analytics() { return *_hub->AnalyticsController; }
  fakes::FakeAdMediation& Ads() { return *_ads; }
  platform::desktop::HouseAds& HouseAds() { return *_houseAds; }
  platform::Runtime& Runtime() { return *_runtime; }

 private:
  void Launch() {
    platform::Runtime& rt = *_runtime;
    {
      // The scope closes before the first frame runs, and by then the hub's pointers to its
      // controllers are all filled in.
      platform::Runtime::ConstructionScope scope(rt);
      platform::GameObject* object = rt.CreateObject("ControllerManager");
      _hub = &object->AddComponent<ControllerManager>();
      _hub->AnalyticsController = &object->AddComponent<AnalyticsController>();
      _hub->FacebookController = &object->AddComponent<FacebookController>();
      _hub->UserController = &object->AddComponent<UserController>();
      _hub->NetworkController = &object->AddComponent<NetworkController>();
      _hub->AdvertisementController = &object->AddComponent<AdvertisementController>();
    }
    Frames(1);
    // What the starter scene does before its first frame.
    _hub->UserController->InitUser([](bool) {});
    // Comes after InitUser because whether ads were removed is part of the user's record, and that
    // decides if interstitials are requested at all.
    _hub->AdvertisementController->Init();
  }

  void SeedRecordWithAdsRemoved() {
    orvane::User user;
    user.UserId = "100000000000001";
    user.IsAdsRemoved = true;
    const std::string json = platform::Json::ToJson(user);
    platform::PreferenceStore& prefs = _runtime->Get<platform::PreferenceStore>();
    prefs.SetString(UserController::CurrentUserKey, json);
    // The hash has to cover exactly the stored text and use the same salt as the settings, so json
    // is built once and used for both. The test that needs this record first asserts that
    // IsAdsRemoved() came out true.
    prefs.SetString(UserController::CurrentUserHashKey, HashStringHelper::GetSha256Hash(json, RecordSalt));
    prefs.Save();
  }

  std::shared_ptr<platform::MemoryPreferenceBackend> _backend;
  std::unique_ptr<platform::Runtime> _runtime;
  // Exactly one of _ads and _houseAds is set, depending on the options; the accessor of the other
  // would dereference null.
  fakes::FakeAdMediation* _ads = nullptr;
  platform::desktop::HouseAds* _houseAds = nullptr;
  fakes::FakeAnalyticsSink* _sink = nullptr;
  ControllerManager* _hub = nullptr;
};

// Builds the key under which the fake counts calls for one ad unit, such as
// "LoadRewarded(test-rewarded)". The bare name counts the calls for any unit.
std::string Call(const char* name, const char* unit) { return std::string(name) + "(" + unit + ")"; }

// How the end-of-level and reward pages use a rewarded video: subscribe both handlers, show, pay
// in the close handler only when the reward came first.
struct RewardedCaller {
  explicit RewardedCaller(AdvertisementController& ads) : ads(ads) {}

  // Subscribes before showing so that no callback is missed. The handlers capture this object, so
  // it must stay where it is until the close has come.
  void Ask() {
    rewardedToken = ads.OnRewardedAdRewarded.Add([this]() {
      ads.OnRewardedAdRewarded.Remove(rewardedToken);
      earned = true;
    });
    // Removes the reward handler too, so a reward reported after the close finds no listener. The
    // payment is settled here once, from what had been earned by then.
    closedToken = ads.OnRewardedAdClosed.Add([this]() {
      ads.OnRewardedAdRewarded.Remove(rewardedToken);
      ads.OnRewardedAdClosed.Remove(closedToken);
      closed = true;
      paid = earned;
    });
    ads.ShowRewardedVideo();
  }

  AdvertisementController& ads;
  platform::Event<>::Token rewardedToken = 0;
  platform::Event<>::Token closedToken = 0;
  bool earned = false;
  bool closed = false;
  bool paid = false;
};

TEST(AdvertisementControllerTest, StartUpInitialisesTheSdkLoadsBothAdsAndShowsAWhiteBottomBanner) {
  AdsWorld world;
  fakes::FakeAdMediation& ads = world.Ads();
  EXPECT_EQ(ads.SdkKey(), SdkKey);
  // Launch() has asked for initialisation, but no frame has run since, so the SDK's answer is
  // still waiting.
  EXPECT_EQ(ads.CallCount("Initialize"), 1);
  // Nothing is requested before the SDK reports that it is ready.
  EXPECT_EQ(ads.CallCount("LoadInterstitial"), 0);
  EXPECT_FALSE(world.Controller().IsInterstitialLoaded());
  EXPECT_FALSE(world.Controller().IsRewardedVideoLoaded());

  // Two frames are enough for the SDK's answer to arrive and for the ads it sets off to be loaded.
  world.Frames(2);
  EXPECT_TRUE(ads.HasUserConsent());
  EXPECT_FALSE(ads.IsAgeRestrictedUser());
  EXPECT_EQ(ads.ListenerCount(), 1u);
  EXPECT_EQ(ads.CallCount(Call("LoadInterstitial", Interstitial)), 1);
  EXPECT_EQ(ads.CallCount(Call("LoadRewarded", Rewarded)), 1);
  EXPECT_EQ(ads.BannerCount(), 1);
  EXPECT_TRUE(ads.IsBannerVisible(BannerUnit));
  EXPECT_EQ(ads.BannerColor(BannerUnit), platform::Color::White());
  EXPECT_EQ(ads.BannerPositionOf(BannerUnit), platform::BannerPosition::BottomCenter);
  // Never shown before: only readiness counts.
  EXPECT_TRUE(world.Controller().IsInterstitialLoaded());
  EXPECT_TRUE(world.Controller().IsRewardedVideoLoaded());
}

TEST(AdvertisementControllerTest, InterstitialLoadedEventComesOneFrameAfterTheSdkReport) {
  AdsWorld world;
  // Lets the loaded event of the start-up request pass before the handler is added, so only the
  // report made by hand is counted.
  world.Frames(3);
  int loaded = 0;
  world.Controller().OnInterstitialAdLoaded.Add([&]() { ++loaded; });
  world.Sdk().OnInterstitialLoaded(Interstitial);
  EXPECT_EQ(loaded, 0);
  world.Frames(1);
  EXPECT_EQ(loaded, 1);
  // More frames show that the event is raised once and not repeated.
  world.Frames(3);
  EXPECT_EQ(loaded, 1);
}

TEST(AdvertisementControllerTest, InterstitialShowRaisesOpenAndCloseAndReloads) {
  AdsWorld world;
  world.Frames(3);
  std::vector<std::string> events;
  AdvertisementController& ads = world.Controller();
  ads.OnInterstitialAdOpened.Add([&]() { events.push_back("opened"); });
  ads.OnInterstitialAdClosed.Add([&]() { events.push_back("closed"); });

  const float shownAt = world.Now();
  // An interstitial stamps the last-shown time in the show call itself, unlike a rewarded video,
  // which does so when it closes.
  ads.ShowInterstitial();
  EXPECT_EQ(world.Ads().CallCount(Call("ShowInterstitial", Interstitial)), 1);
  EXPECT_EQ(ads.LastAdShownTime(), shownAt);
  EXPECT_TRUE(events.empty()) << "callbacks never arrive inside the show call";
  // The fake closes the ad by itself unless told otherwise, so both events arrive without further
  // steps.
  world.Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  // One load from the start-up and one after the close.
  EXPECT_EQ(world.Ads().CallCount(Call("LoadInterstitial", Interstitial)), 2);
  EXPECT_EQ(world.User().GetInterstitialWatchCount(), 1);
}

TEST(AdvertisementControllerTest, InterstitialSpacingStaysClosedUntilMoreThanFortySecondsAfterAnyAd) {
  struct Case {
    const char* name;
    bool rewarded;
  };
  for (const Case& c : {Case{"interstitial dismissed", false}, Case{"rewarded video closed", true}}) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    world.Frames(3);
    AdvertisementController& ads = world.Controller();
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    if (c.rewarded) {
      ads.ShowRewardedVideo();
    } else {
      ads.ShowInterstitial();
    }
    world.Frames(3);  // the close arrives, stamps the time and the next interstitial loads
    const float closedAt = ads.LastAdShownTime();
    ASSERT_NE(closedAt, -1.0f);
    // The next interstitial must be ready here, or the refusals below could come from a missing ad
    // and not from the spacing.
    ASSERT_TRUE(world.Ads().IsInterstitialReady(Interstitial));

    // Steps to 39.75 s after the close, whatever time has already passed. Closed at 1.0 and now at
    // 1.25, that is 39.5 / 0.25 = 158 frames. The exact comparisons that follow hold because all
    // these times are multiples of a quarter second.
    world.Frames(static_cast<int>((closedAt + 39.75f - world.Now()) / FrameSeconds + 0.5));
    ASSERT_EQ(world.Now() - closedAt, 39.75f);
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "39.75 s";
    world.Frames(1);
    ASSERT_EQ(world.Now() - closedAt, 40.0f);
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "exactly 40 s";
    world.Frames(1);
    EXPECT_TRUE(ads.IsInterstitialLoaded()) << "40.25 s";
  }
}

TEST(AdvertisementControllerTest, RewardedVideoDoesNotStartTheSpacingUntilItCloses) {
  AdsWorld world;
  world.Frames(3);
  // Keeps the video open until the test closes it, so the time before and after the close can be
  // looked at separately.
  world.Ads().SetAutoClose(false);
  AdvertisementController& ads = world.Controller();
  ads.ShowRewardedVideo();
  world.Frames(4);
  // -1 stands for no ad shown yet, and while it is there an interstitial is held back only by its
  // own readiness.
  EXPECT_EQ(ads.LastAdShownTime(), -1.0f);
  EXPECT_TRUE(ads.IsInterstitialLoaded());
  // The argument says whether the reward is reported with the close. The callbacks still need the
  // next frame to arrive.
  ASSERT_TRUE(world.Ads().CloseRewarded(true));
  world.Frames(1);
  EXPECT_NE(ads.LastAdShownTime(), -1.0f);
  EXPECT_FALSE(ads.IsInterstitialLoaded());
}

TEST(AdvertisementControllerTest, WatchMilestonesAreReportedAtFiveTenFifteenAndTwentyOnly) {
  struct Case {
    const char* name;
    bool rewarded;
    const char* prefix;
  };
  for (const Case& c : {Case{"interstitial", false, "InterstitialCount"}, Case{"rewarded", true, "RewardedCount"}}) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    world.Frames(3);
    const bool live = world.AnalyticsLive();
    // Calls the listener directly, as waiting out 21 real ads and their spacing is not needed to
    // count. The 21st step goes past the last milestone to show that nothing is reported beyond
    // 20.
    for (int i = 0; i < 21; ++i) {
      if (c.rewarded) {
        world.Sdk().OnRewardReceived(Rewarded, "coins", 1);
      } else {
        world.Sdk().OnInterstitialHidden(Interstitial);
      }
    }
    EXPECT_EQ(c.rewarded ? world.User().GetRewardedWatchCount() : world.User().GetInterstitialWatchCount(), 21);
    // The two kinds are counted apart: 21 of one must leave the other at 0.
    EXPECT_EQ(c.rewarded ? world.User().GetInterstitialWatchCount() : world.User().GetRewardedWatchCount(), 0);
    if (!live) continue;  // the analytics controller does not forward to its sinks yet
    const std::string p = c.prefix;
    EXPECT_EQ(world.SinkEventsStartingWith(p), (std::vector<std::string>{p + "5", p + "10", p + "15", p + "20"}));
  }
}

TEST(AdvertisementControllerTest, WatchCountsContinueFromTheStoredRecord) {
  AdsWorld world;
  world.Frames(3);
  // Starts one short of the first milestone, so a single watch reaches 5. A counter that began at
  // 0 with each session would report nothing here.
  world.User().SetInterstitialWatchCount(4);
  const bool live = world.AnalyticsLive();
  world.Sdk().OnInterstitialHidden(Interstitial);
  EXPECT_EQ(world.User().GetInterstitialWatchCount(), 5);
  if (live) {
    EXPECT_EQ(world.SinkEventCount("InterstitialCount5"), 1);
  }
}

TEST(AdvertisementControllerTest, RewardPaysOnlyWhenReportedBeforeTheClose) {
  struct Case {
    const char* name;
    bool reward;
    bool rewardAfterClose;
    bool paid;
  };
  for (const Case& c : {Case{"reward then close", true, false, true}, Case{"closed early", false, false, false},
                        Case{"reward reported after the close", true, true, false}}) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    world.Frames(3);
    world.Ads().SetAutoClose(false);
    RewardedCaller caller(world.Controller());
    caller.Ask();
    ASSERT_EQ(world.Ads().CallCount(Call("ShowRewarded", Rewarded)), 1);
    world.Frames(1);
    if (c.rewardAfterClose) {
      // The fake reports the reward before the close, so the reverse order is made by hand through
      // the listener.
      world.Sdk().OnRewardedHidden(Rewarded);
      world.Sdk().OnRewardReceived(Rewarded, "coins", 1);
    } else {
      ASSERT_TRUE(world.Ads().CloseRewarded(c.reward));
      world.Frames(1);
    }
    EXPECT_TRUE(caller.closed);
    EXPECT_EQ(caller.paid, c.paid);
    // The watch is counted whenever the SDK reports the reward, in whatever order.
    EXPECT_EQ(world.User().GetRewardedWatchCount(), c.reward ? 1 : 0);
    // One load at start-up and one after the close, whether or not a reward came.
    EXPECT_EQ(world.Ads().CallCount(Call("LoadRewarded", Rewarded)), 2);
  }
}

TEST(AdvertisementControllerTest, AdsRemovedStopsInterstitialsButNotRewardedVideosOrTheBanner) {
  AdsWorld world({.adsRemoved = true});
  ASSERT_TRUE(world.User().IsAdsRemoved());
  world.Frames(3);
  fakes::FakeAdMediation& ads = world.Ads();
  EXPECT_EQ(ads.CallCount("LoadInterstitial"), 0);
  EXPECT_EQ(ads.CallCount(Call("LoadRewarded", Rewarded)), 1);
  EXPECT_TRUE(ads.IsBannerVisible(BannerUnit));

  // Even an interstitial that is somehow ready is not shown.
  ads.SetInterstitialReady(Interstitial, true);
  world.Controller().LoadInterstitial();
  // The fake has an ad ready at this point, so a show count of 0 can come only from the controller
  // holding it back.
  world.Controller().ShowInterstitial();
  EXPECT_EQ(ads.CallCount("LoadInterstitial"), 0);
  EXPECT_EQ(ads.CallCount("ShowInterstitial"), 0);

  RewardedCaller caller(world.Controller());
  caller.Ask();
  world.Frames(2);
  EXPECT_EQ(ads.CallCount(Call("ShowRewarded", Rewarded)), 1);
  EXPECT_TRUE(caller.paid);
}

TEST(AdvertisementControllerTest, ShowingWithNothingReadyDoesNothing) {
  AdsWorld world;
  // Set before any frame runs, so the first load requests already fail and neither ad becomes
  // ready.
  world.Ads().SetInterstitialFill(false);
  world.Ads().SetRewardedFill(false);
  world.Frames(3);
  RewardedCaller caller(world.Controller());
  caller.Ask();
  world.Controller().ShowInterstitial();
  world.Frames(2);
  EXPECT_EQ(world.Ads().CallCount("ShowRewarded"), 0);
  EXPECT_EQ(world.Ads().CallCount("ShowInterstitial"), 0);
  // The page gets no close event when nothing was shown, so a caller must not rely on one after
  // every request.
  EXPECT_FALSE(caller.closed);
  EXPECT_EQ(world.Controller().LastAdShownTime(), -1.0f);
}

TEST(AdvertisementControllerTest, FailedLoadsAreRetriedThreeSecondsLater) {
  struct Case {
    const char* name;
    bool rewarded;
  };
  for (const Case& c : {Case{"interstitial", false}, Case{"rewarded", true}}) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    fakes::FakeAdMediation& ads = world.Ads();
    const std::string load = c.rewarded ? Call("LoadRewarded", Rewarded) : Call("LoadInterstitial", Interstitial);
    if (c.rewarded) {
      ads.SetRewardedFill(false);
    } else {
      ads.SetInterstitialFill(false);
    }
    world.Frames(2);  // initialised, first load asked for and failed
    ASSERT_EQ(ads.CallCount(load), 1);
    // Counted from the first failure, the checks fall at about 2.5, 3.5, 6.0 and 7.5 seconds. With
    // a retry every three seconds they see 1, 2, 2 and 3 loads.
    world.Seconds(2.5);
    EXPECT_EQ(ads.CallCount(load), 1) << "not before three seconds";
    world.Seconds(1.0);
    EXPECT_EQ(ads.CallCount(load), 2);

    // Retried without end, and the fill that finally comes is used.
    world.Seconds(2.5);
    EXPECT_EQ(ads.CallCount(load), 2);
    world.Seconds(1.5);
    EXPECT_EQ(ads.CallCount(load), 3);
    ads.SetInterstitialFill(true);
    ads.SetRewardedFill(true);
    // Longer than one retry delay, so the next attempt falls inside it and finds the fill.
    world.Seconds(4.0);
    EXPECT_TRUE(c.rewarded ? world.Controller().IsRewardedVideoLoaded() : world.Controller().IsInterstitialLoaded());
    const int settled = ads.CallCount(load);
    // Several retry delays pass without a new request, which shows that a successful load ends the
    // retrying.
    world.Seconds(10.0);
    EXPECT_EQ(ads.CallCount(load), settled);
  }
}

TEST(AdvertisementControllerTest, DisplayFailureReloadsAtOnceAndReleasesTheWaitingScreen) {
  struct Case {
    const char* name;
    bool rewarded;
  };
  for (const Case& c : {Case{"interstitial", false}, Case{"rewarded", true}}) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    world.Frames(3);
    fakes::FakeAdMediation& ads = world.Ads();
    AdvertisementController& controller = world.Controller();
    // The SDK accepts the next show call and reports the failure afterwards, so the controller
    // learns of it only through a callback.
    ads.FailNextShow(-23);
    const std::string load = c.rewarded ? Call("LoadRewarded", Rewarded) : Call("LoadInterstitial", Interstitial);
    bool closed = false;
    RewardedCaller caller(controller);
    if (c.rewarded) {
      caller.Ask();
    } else {
      controller.OnInterstitialAdClosed.Add([&]() { closed = true; });
      controller.ShowInterstitial();
    }
    // A single frame is far below the three-second delay of a failed load, so a second load by now
    // must come from the display failure itself.
    world.Frames(1);
    EXPECT_EQ(ads.CallCount(load), 2) << "reloaded without the retry delay";
    // The close event is raised although no ad appeared; a page waiting for it would otherwise
    // never continue. It brings neither pay nor a counted watch.
    EXPECT_TRUE(c.rewarded ? caller.closed : closed);
    EXPECT_FALSE(caller.paid);
    EXPECT_EQ(world.User().GetInterstitialWatchCount(), 0);
    EXPECT_EQ(world.User().GetRewardedWatchCount(), 0);
  }
}

TEST(AdvertisementControllerTest, CrashReportLinesFollowTheInterstitialCallbacks) {
  AdsWorld world;
  world.Ads().SetInterstitialFill(false);
  world.Frames(3);
  if (!world.AnalyticsLive()) GTEST_SKIP() << "the analytics controller does not forward to its sinks yet";
  // AnalyticsLive() has just cleared the sink, and with it any line from the first failure, so a
  // second failure is needed to see one.
  world.Seconds(3.5);  // a retry that fails again, now with the crash log open
  world.Ads().SetInterstitialFill(true);
  // The following retry succeeds and writes the ready line; after that the ad can be shown.
  world.Seconds(3.5);
  world.Controller().ShowInterstitial();
  world.Frames(2);
  for (const char* line : {"OnInterstitialFail", "OnInterstitialReady", "ShowInterstitial", "OnInterstitialShow",
                           "OnInterstitialDismiss"}) {
    EXPECT_TRUE(world.CrashLogged(line)) << line;
  }
}

TEST(AdvertisementControllerTest, ShowsAndDisplayFailuresReachTheAdAnalytics) {
  AdsWorld world;
  world.Frames(3);
  if (!world.AnalyticsLive()) GTEST_SKIP() << "the analytics controller does not forward to its sinks yet";
  world.Controller().ShowInterstitial();
  world.Controller().ShowRewardedVideo();
  // Lets both ads close and load again, so a rewarded video is ready for the failing show below.
  world.Frames(3);
  EXPECT_EQ(world.AdEvents("show", "interstitial"), 1);
  EXPECT_EQ(world.AdEvents("show", "rewarded_video"), 1);

  world.Ads().FailNextShow(-23);
  world.Controller().ShowRewardedVideo();
  world.Frames(1);
  EXPECT_EQ(world.AdEvents("failed_show", "rewarded_video"), 1);
  EXPECT_EQ(world.AdEvents("show", "rewarded_video"), 2) << "handed to the SDK, which then failed";
  EXPECT_EQ(world.AdEvents("failed_show", "interstitial"), 0);
}

TEST(AdvertisementControllerTest, RestartTakesTheInitialisedPathWithoutASecondBanner) {
  AdsWorld world;
  world.Frames(3);
  fakes::FakeAdMediation& ads = world.Ads();
  world.Ads().SetRewardedReady(Rewarded, false);  // as if the rewarded video was used up
  world.Restart();
  // The SDK is already initialised and does not answer a second time, so the new controller has to
  // start its loads without that callback.
  world.Frames(2);

  EXPECT_EQ(ads.CallCount("Initialize"), 1);
  EXPECT_EQ(ads.CallCount("CreateBanner"), 1);
  EXPECT_EQ(ads.BannerCount(), 1);
  EXPECT_EQ(ads.ListenerCount(), 1u) << "the old controller left, the new one joined";
  EXPECT_EQ(ads.CallCount(Call("LoadInterstitial", Interstitial)), 1) << "the ready interstitial is kept";
  // Only the ad that was not ready is requested again: one load from the first boot and one from
  // the second.
  EXPECT_EQ(ads.CallCount(Call("LoadRewarded", Rewarded)), 2);

  // The new controller hears the SDK; the spacing starts again from never.
  bool closed = false;
  world.Controller().OnInterstitialAdClosed.Add([&]() { closed = true; });
  ASSERT_TRUE(world.Controller().IsInterstitialLoaded());
  world.Controller().ShowInterstitial();
  world.Frames(2);
  EXPECT_TRUE(closed);
}

TEST(AdvertisementControllerTest, AnSdkAnswerAfterTheControllerIsGoneIsIgnored) {
  AdsWorld world({.holdInitialization = true});
  world.Frames(1);
  // The answer is still held back when the hub goes, so it arrives for a controller that no longer
  // exists. Joining the SDK or creating a banner at that point would show in the counts below.
  world.DestroyHub();
  ASSERT_TRUE(world.Ads().CompleteInitialization());
  world.Frames(2);
  EXPECT_EQ(world.Ads().ListenerCount(), 0u);
  EXPECT_EQ(world.Ads().BannerCount(), 0);
}

TEST(AdvertisementControllerTest, PlaysThroughTheDesktopHouseAds) {
  AdsWorld world({.houseAds = true});
  AdvertisementController& ads = world.Controller();
  ASSERT_TRUE(world.RunUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardedVideoLoaded(); }, 3.0));
  EXPECT_TRUE(world.HouseAds().IsBannerVisible(BannerUnit));

  // Closed early: no pay, and the next video loads.
  RewardedCaller early(ads);
  early.Ask();
  ASSERT_TRUE(world.HouseAds().IsShowing());
  // Closes after two seconds, before the video has run long enough to earn its reward.
  world.Seconds(2.0);
  ASSERT_TRUE(world.Click("HouseAdsCanvas/Overlay/CloseButton"));
  ASSERT_TRUE(world.RunUntil([&] { return early.closed; }, 1.0));
  EXPECT_FALSE(early.paid);

  // Watched to the end: paid, and the overlay goes by itself.
  ASSERT_TRUE(world.RunUntil([&] { return ads.IsRewardedVideoLoaded(); }, 3.0));
  RewardedCaller watched(ads);
  watched.Ask();
  ASSERT_TRUE(world.RunUntil([&] { return watched.closed; }, 12.0));
  EXPECT_TRUE(watched.paid);
  // Two videos were opened but one was watched to its end, so the count is 1.
  EXPECT_EQ(world.User().GetRewardedWatchCount(), 1);

  // The interstitial waits out the spacing after that video, then plays to its close.
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  // The limit has to be longer than the 40 second spacing, which runs from the close of the second
  // video.
  ASSERT_TRUE(world.RunUntil([&] { return ads.IsInterstitialLoaded(); }, 41.0));
  bool closed = false;
  ads.OnInterstitialAdClosed.Add([&]() { closed = true; });
  ads.ShowInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return closed; }, 6.0));
  EXPECT_EQ(world.User().GetInterstitialWatchCount(), 1);
  EXPECT_FALSE(world.HouseAds().IsShowing());
}

TEST(AdvertisementControllerTest, GameBootAndRestartShareOneSdkAndOneBanner) {
  // Boots the whole game through its scenes, so the real restart path is tested and not the
  // world's imitation of it.
  test::Harness h;
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  h.Frames(2);
  EXPECT_EQ(h.Ads().CallCount("Initialize"), 1);
  EXPECT_EQ(h.Ads().BannerCount(), 1);
  EXPECT_EQ(h.Ads().ListenerCount(), 1u);

  ControllerManager::Instance->RestartGame();
  // The scene has the same name before and after the restart, so some frames pass first; otherwise
  // the wait could be met by the old one.
  h.Frames(2);
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  h.Frames(2);
  EXPECT_EQ(h.Ads().CallCount("Initialize"), 1);
  EXPECT_EQ(h.Ads().CallCount("CreateBanner"), 1);
  EXPECT_EQ(h.Ads().ListenerCount(), 1u);
  // Read again after the restart because a new hub has taken the old one's place; a pointer kept
  // from before would be stale.
  ASSERT_NE(ControllerManager::Instance, nullptr);
  EXPECT_TRUE(ControllerManager::Instance->AdvertisementController->IsRewardedVideoLoaded());
}

}  // namespace
}  // namespace orvane

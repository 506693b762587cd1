/*
 * Drives the built-in ads through a real Runtime: loading, the full-screen overlay with its
 * countdown, rewards, failures and banners. HouseAdsWorld owns the runtime, steps it in fixed
 * frames and collects callbacks as text. A typical test loads an ad, shows it, runs frames and
 * takes the events, since answers arrive on a later frame and not inside the call. Time therefore
 * passes through Frames and Seconds, without any real waiting.
 */
#include "platform/device/desktop/HouseAds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/io/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiQuery.h"

namespace orvane::platform::desktop {
namespace {

// A path of object names from the canvas down, in the form that Find, Click and CanTap take.
constexpr const char* CloseButton = "HouseAdsCanvas/Overlay/CloseButton";

class RecordingListener : public IAdMediationListener {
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
  void OnRewardedLoaded(const std::string& unit) override { events.push_back("loaded " + unit); }
  void OnRewardedLoadFailed(const std::string& unit, int code) override {
    events.push_back("load failed " + unit + " " + std::to_string(code));
  }
  void OnRewardedDisplayFailed(const std::string& unit, int code) override {
    events.push_back("display failed " + unit + " " + std::to_string(code));
  }
  void OnRewardedHidden(const std::string& unit) override { events.push_back("hidden " + unit); }
  void OnRewardReceived(const std::string& unit, const std::string& label, int amount) override {
    events.push_back("reward " + unit + " " + label + " " + std::to_string(amount));
  }

  // Takes what came so far.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  // Both ad kinds write the same words here, so the unit name is what tells them apart when a test
  // uses both.
  std::vector<std::string> events;
};

// A runtime with the house ads as its mediation service, on the fixed 1/60 s clock.
class HouseAdsWorld {
 public:
  explicit HouseAdsWorld(HouseAdsOptions options = {}) {
    _runtime = std::make_unique<Runtime>();
    // Drops the log lines, which these tests do not check.
    _runtime->log().SetSink([](LogLevel, std::string_view) {});
    _runtime->Get<Input>().SetWindowSize(1080, 2340);
    // The runtime owns the ads; _ads merely points at them and is valid as long as _runtime is.
    _ads = &_runtime->Set<IAdMediation>(std::make_unique<HouseAds>(*_runtime, options));
    _ads->AddListener(&listener);
    Frames(1);
  }
  // The runtime and its ads go first, while the listener they were given still exists.
  ~HouseAdsWorld() { _runtime.reset(); }
  HouseAdsWorld(const HouseAdsWorld&) = delete;
  HouseAdsWorld& operator=(const HouseAdsWorld&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      _runtime->Frame(1.0 / 60.0);
      _runtime->EndFrame();
    }
  }
  // Rounds to the nearest whole frame: 0.9 s gives 54.5, cut to 54 frames, and 3.1 s gives 186.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  bool Click(const char* path) {
    UiQuery query(*_runtime);
    return query.Click(path);
  }
  bool CanTap(const char* path) {
    UiQuery query(*_runtime);
    return query.CanTap(path);
  }
  GameObject* Find(const char* path) { return _runtime->Find(path); }
  // Loads and waits until the answer arrived.
  void Loaded(bool rewarded, const std::string& unit) {
    if (rewarded) {
      _ads->LoadRewarded(unit);
    } else {
      _ads->LoadInterstitial(unit);
    }
    // Waits a little past the configured delay: for 1.0 s that is 1.1 s, or 66 frames.
    Seconds(_ads->options().loadDelaySeconds + 0.1);
    // Throws the load answer away so that a test's first Take starts with what the show brings.
    listener.Take();
  }

  HouseAds& Ads() { return *_ads; }
  Runtime& runtime() { return *_runtime; }
  RecordingListener listener;

 private:
  std::unique_ptr<Runtime> _runtime;
  HouseAds* _ads = nullptr;
};

TEST(HouseAdsTest, InitialisationAnswersOnALaterFrame) {
  HouseAdsWorld world;
  bool initialized = false;
  world.Ads().Initialize("key", "", [&]() { initialized = true; });
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(world.Ads().IsInitialized());
  // One frame is enough for the answer; the checks above make sure it did not come inside
  // Initialize.
  world.Frames(1);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(world.Ads().IsInitialized());
  EXPECT_EQ(world.Ads().NetworkName(), "house");
}

TEST(HouseAdsTest, LoadsAnswerAfterTheDelayWithFillOrNoFill) {
  struct Case {
    const char* name;
    bool fill;
    bool rewarded;
    const char* expected;
  };
  for (const Case& c : {Case{"interstitial fill", true, false, "loaded u"},
                        Case{"rewarded fill", true, true, "loaded u"},
                        Case{"interstitial no fill", false, false, "load failed u 204"},
                        Case{"rewarded no fill", false, true, "load failed u 204"}}) {
    SCOPED_TRACE(c.name);
    HouseAdsOptions options;
    options.loadDelaySeconds = 1.0;
    options.fill = c.fill;
    HouseAdsWorld world(options);
    if (c.rewarded) {
      world.Ads().LoadRewarded("u");
    } else {
      world.Ads().LoadInterstitial("u");
    }
    // 54 frames fall short of the 60 that the 1.0 s delay needs; the 12 added below make 66 and
    // pass it.
    world.Seconds(0.9);
    EXPECT_TRUE(world.listener.events.empty());
    world.Seconds(0.2);
    EXPECT_EQ(world.listener.Take(), std::vector<std::string>{c.expected});
    const bool ready = c.rewarded ? world.Ads().IsRewardedReady("u") : world.Ads().IsInterstitialReady("u");
    // A load without fill must leave the unit not ready.
    EXPECT_EQ(ready, c.fill);
    // Interstitial and rewarded readiness are kept apart.
    EXPECT_FALSE(c.rewarded ? world.Ads().IsInterstitialReady("u") : world.Ads().IsRewardedReady("u"));
  }
}

TEST(HouseAdsTest, InterstitialShowsAnOverlayWithCountdownAndClosesAtTheEnd) {
  HouseAdsWorld world;
  world.Loaded(false, "i");
  world.Ads().ShowInterstitial("i");
  EXPECT_TRUE(world.listener.events.empty()) << "never inside the call";
  // The ad is used up by the call itself, before the frame that reports it as displayed.
  EXPECT_FALSE(world.Ads().IsInterstitialReady("i")) << "a shown ad is used up";
  world.Frames(1);
  EXPECT_EQ(world.listener.Take(), std::vector<std::string>{"displayed i"});

  GameObject* overlay = world.Find("HouseAdsCanvas/Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_EQ(world.Find("HouseAdsCanvas/Overlay/Title")->GetComponent<Text>()->text(), "ADVERTISEMENT");
  EXPECT_EQ(world.Find("HouseAdsCanvas/Overlay/Countdown")->GetComponent<Text>()->text(), "5");
  EXPECT_TRUE(world.CanTap(CloseButton));
  // An interstitial lasts 5 s by default: 2.0 s leaves 3 on the countdown, and the 3.1 s below
  // goes past the end.
  world.Seconds(2.0);
  EXPECT_EQ(world.Find("HouseAdsCanvas/Overlay/Countdown")->GetComponent<Text>()->text(), "3");

  world.Seconds(3.1);
  // One more frame leaves room for the "hidden" callback, in case it comes a frame after the
  // close.
  world.Frames(1);
  EXPECT_EQ(world.listener.Take(), std::vector<std::string>{"hidden i"});
  EXPECT_FALSE(overlay->activeInHierarchy());
  EXPECT_FALSE(world.Ads().IsShowing());
}

TEST(HouseAdsTest, RewardedVideoPaysAtTheEndOfTheCountdownAndNotWhenClosedEarly) {
  struct Case {
    const char* name;
    double closeAfter;  // seconds on screen before the close button; < 0 waits for the end
    bool rewarded;
  };
  // The rewarded countdown runs 10 s. 9.8 s is 588 frames, about a dozen short of the end, so even
  // a close this late must not pay.
  for (const Case& c : {Case{"watched to the end", -1, true}, Case{"closed after 3 s", 3.0, false},
                        Case{"closed just before the end", 9.8, false}}) {
    SCOPED_TRACE(c.name);
    HouseAdsWorld world;
    world.Loaded(true, "r");
    world.Ads().ShowRewarded("r");
    world.Frames(1);
    EXPECT_EQ(world.Find("HouseAdsCanvas/Overlay/Title")->GetComponent<Text>()->text(), "REWARDED VIDEO");
    if (c.closeAfter >= 0) {
      world.Seconds(c.closeAfter);
      ASSERT_TRUE(world.Click(CloseButton));
    } else {
      // 10.1 s is just past the countdown, so the ad closes by itself.
      world.Seconds(10.1);
    }
    world.Frames(2);
    // The order matters: the reward has to arrive before "hidden". An early close brings "hidden"
    // alone.
    const std::vector<std::string> expected =
        c.rewarded ? std::vector<std::string>{"reward r coins 1", "hidden r"} : std::vector<std::string>{"hidden r"};
    EXPECT_EQ(world.listener.Take(), expected);
    EXPECT_FALSE(world.Ads().IsShowing());
    // Nothing comes later either.
    world.Seconds(11.0);
    // 11 s is longer than the whole countdown, so a timer still running after an early close would
    // have paid by now.
    EXPECT_TRUE(world.listener.events.empty());
  }
}

TEST(HouseAdsTest, OverlayTakesTheTapsAndCanBeClosedByItsButton) {
  HouseAdsOptions options;
  // With this off, the end of the countdown does not close the ad; it waits for the button.
  options.closeAtEnd = false;
  HouseAdsWorld world(options);
  world.Loaded(false, "i");
  world.Ads().ShowInterstitial("i");
  // 6 s is past the 5 s countdown.
  world.Seconds(6.0);
  EXPECT_TRUE(world.Ads().IsShowing()) << "stays until closed";
  // The remaining time stops at 0 and does not go negative.
  EXPECT_EQ(world.Ads().SecondsLeft(), 0);
  world.listener.Take();
  ASSERT_TRUE(world.Click(CloseButton));
  world.Frames(1);
  EXPECT_EQ(world.listener.Take(), std::vector<std::string>{"hidden i"});
  // Once the ad is closed, its button must no longer take taps.
  EXPECT_FALSE(world.CanTap(CloseButton));
}

TEST(HouseAdsTest, ShowFailuresAreReportedAsDisplayFailures) {
  struct Case {
    const char* name;
    bool failShow;
    bool load;
    bool rewarded;
    const char* expected;
  };
  // A forced failure gives -2 even though an ad is loaded, while showing with nothing loaded gives
  // -1.
  for (const Case& c : {Case{"fail-show interstitial", true, true, false, "display failed u -2"},
                        Case{"fail-show rewarded", true, true, true, "display failed u -2"},
                        Case{"nothing loaded", false, false, false, "display failed u -1"}}) {
    SCOPED_TRACE(c.name);
    HouseAdsOptions options;
    options.failShow = c.failShow;
    HouseAdsWorld world(options);
    if (c.load) world.Loaded(c.rewarded, "u");
    if (c.rewarded) {
      world.Ads().ShowRewarded("u");
    } else {
      world.Ads().ShowInterstitial("u");
    }
    // Failures keep to the same rule as successes: nothing is reported inside the call.
    EXPECT_TRUE(world.listener.events.empty());
    world.Frames(1);
    EXPECT_EQ(world.listener.Take(), std::vector<std::string>{c.expected});
    EXPECT_FALSE(world.Ads().IsShowing());
    GameObject* overlay = world.Find("HouseAdsCanvas/Overlay");
    // Both outcomes are fine: the overlay was not built at all, or it exists but is inactive.
    EXPECT_TRUE(overlay == nullptr || !overlay->activeInHierarchy());
  }
}

TEST(HouseAdsTest, ASecondShowWhileOneIsOnScreenFails) {
  HouseAdsWorld world;
  world.Loaded(false, "i");
  world.Loaded(true, "r");
  world.Ads().ShowInterstitial("i");
  // No frame runs between the two shows, so the first has not yet reported "displayed". The second
  // is refused all the same, with -3, and the interstitial keeps the screen.
  world.Ads().ShowRewarded("r");
  world.Frames(1);
  EXPECT_EQ(world.listener.Take(), (std::vector<std::string>{"displayed i", "display failed r -3"}));
  EXPECT_EQ(world.Ads().ShowingKind(), HouseAds::AdKind::Interstitial);
}

TEST(HouseAdsTest, OptionsComeFromSettings) {
  Settings settings;
  // The flags are written as 0 and 1. The negative duration is raised to 0, and keys left out keep
  // their defaults, such as the 5 s interstitial.
  ASSERT_TRUE(settings.LoadText(
      R"({"HouseAdsFill":0,"HouseAdsFailShow":1,"HouseAdsLoadDelay":2.5,"HouseAdsRewardedSeconds":-3})"));
  const HouseAdsOptions options = HouseAdsOptions::FromSettings(settings);
  EXPECT_FALSE(options.fill);
  EXPECT_TRUE(options.failShow);
  EXPECT_DOUBLE_EQ(options.loadDelaySeconds, 2.5);
  EXPECT_DOUBLE_EQ(options.interstitialSeconds, 5.0);
  EXPECT_DOUBLE_EQ(options.rewardedSeconds, 0.0);
  EXPECT_TRUE(options.closeAtEnd);

  const HouseAdsOptions defaults = HouseAdsOptions::FromSettings(Settings{});
  EXPECT_TRUE(defaults.fill);
  EXPECT_FALSE(defaults.failShow);
  EXPECT_DOUBLE_EQ(defaults.loadDelaySeconds, 1.0);
}

TEST(HouseAdsTest, BannerIsOneStripPerUnitThatNeverTakesTheGamesTaps) {
  HouseAdsWorld world;
  world.Ads().CreateBanner("b", BannerPosition::BottomCenter);
  world.Ads().SetBannerBackgroundColor("b", Color::White());
  world.Ads().ShowBanner("b");
  // Creating the same unit again must not add a second strip, nor undo the colour and visibility
  // set above.
  world.Ads().CreateBanner("b", BannerPosition::BottomCenter);
  world.Frames(1);
  EXPECT_EQ(world.Ads().BannerCount(), 1);
  GameObject* holder = world.Find("HouseAdsCanvas/Banners");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->childCount(), 1u);
  GameObject* strip = holder->GetChild(0);
  EXPECT_TRUE(strip->activeInHierarchy());
  auto* image = strip->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color(), Color::White());
  // Taps pass through the strip to the game below it.
  EXPECT_FALSE(image->raycastTarget());
  // The outer canvas sorts at 30000, above ordinary pages. The banners inside it must still draw
  // under a fade at 1000, which the next test checks.
  EXPECT_EQ(world.Find("HouseAdsCanvas")->GetComponent<Canvas>()->sortingOrder(), 30000);
  // Living in the persistent scene keeps the ads apart from the scenes the game switches between.
  EXPECT_EQ(world.Find("HouseAdsCanvas")->scene(), &world.runtime().scenes().persistentScene());

  world.Ads().HideBanner("b");
  // Hiding deactivates the strip but keeps the object, so the pointer taken above can still be
  // used.
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_FALSE(world.Ads().IsBannerVisible("b"));
}

// A full-screen fade covers the banner (it hides everything while scenes change); the game's
// own pages stay below it, and the full-screen ad overlay above all.
TEST(HouseAdsTest, AFadeCoversTheBannerThatCoversThePages) {
  HouseAdsWorld world;
  Runtime& rt = world.runtime();
  // Builds a canvas with the given order and a child image filling it. The image is returned
  // because the draw list is searched by graphic.
  auto layer = [&rt](const char* name, int order) {
    GameObject* object = rt.CreateObject(name);
    RectTransform::Of(*object);
    object->AddComponent<Canvas>().SetSortingOrder(order);
    GameObject* image = rt.CreateObject(std::string(name) + "Image", object);
    RectTransform::Of(*image).FillParent();
    return &image->AddComponent<Image>();
  };
  // The two orders, 21 and 1000, stand on either side of where the banner has to be drawn.
  Image* page = layer("Page", 21);
  Image* fade = layer("Fade", 1000);
  world.Ads().CreateBanner("b", BannerPosition::BottomCenter);
  world.Ads().ShowBanner("b");
  world.Loaded(false, "i");
  world.Ads().ShowInterstitial("i");
  // Shows the overlay as well, so that all four layers are up when the draw list is collected.
  world.Frames(1);
  Image* banner = world.Find("HouseAdsCanvas/Banners")->GetChild(0)->GetComponent<Image>();
  Image* overlay = world.Find("HouseAdsCanvas/Overlay")->GetComponent<Image>();
  ASSERT_TRUE(overlay->gameObject().activeInHierarchy());
  std::vector<Graphic*> order;
  // The list runs from back to front: an item with a smaller index is covered by a later one where
  // they overlap.
  for (const UiDrawItem& item : rt.Get<EventSystem>().CollectDrawList()) order.push_back(item.graphic);
  auto at = [&order](Graphic* g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
  // A graphic that is not in the list gets the index size(). With the fade known to be present,
  // the two checks that place the page before the banner and the banner before the fade also prove
  // that those two are in the list.
  ASSERT_LT(at(fade), static_cast<long>(order.size()));
  EXPECT_LT(at(page), at(banner));
  EXPECT_LT(at(banner), at(fade));
  EXPECT_LT(at(fade), at(overlay));
}

}  // namespace
}  // namespace orvane::platform::desktop

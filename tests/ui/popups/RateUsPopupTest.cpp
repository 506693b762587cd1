/*
 * Drives the rating prompt with taps and simulated time, and checks when its controls appear, how
 * the stars light and what each way out does. A low rating thanks the player and closes by itself,
 * a high one opens the store and stores IsGameRated, and declining just closes. The completion
 * counter shows when, and how often, the prompt reports that it is done. The last test boots two
 * harnesses in turn on one directory to check that the stored rating is still honoured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "profile/ConfigController.h"
#include "support/fakes/FakeUrlOpener.h"
#include "ui/popups/PopupFixture.h"
#include "ui/popups/RateUsPopup.h"
#include "ui/popups/RateUsStarBehaviour.h"

namespace orvane::test {
namespace {

class RatingPrompt : public PopupFixture {
 protected:
  RateUsPopup& OpenPrompt() {
    Popups().ShowRateUsPopup([this] { ++_completions; });
    Settle();
    RateUsPopup* prompt = Open<RateUsPopup>();
    EXPECT_NE(prompt, nullptr);
    return *prompt;
  }
  bool TapStar(int id) { return Tap(Path("RateUsPopup", "Panel/RatingPanel/Stars/Star" + std::to_string(id))); }
  bool TapRate() { return Tap(Path("RateUsPopup", "Panel/RatingPanel/RateButton")); }
  // Asks for the whole hierarchy, so a button also counts as hidden when one of its parents is
  // switched off.
  static bool Shown(const platform::Button* button) { return button->gameObject().activeInHierarchy(); }

  int _completions = 0;
};

TEST_F(RatingPrompt, ControlsAppearInTurn) {
  RateUsPopup& prompt = OpenPrompt();
  EXPECT_FALSE(Shown(prompt._rateUsButton));
  EXPECT_FALSE(Shown(prompt._noThanksButton));
  // OpenPrompt has already used 0.3 s, so this reaches 2.8 s, just short of the 3 s; the next wait
  // reaches 3.1 s.
  h.Seconds(2.5);
  EXPECT_FALSE(Shown(prompt._noThanksButton)) << "hidden for the configured 3 s";
  h.Seconds(0.3);
  EXPECT_TRUE(Shown(prompt._noThanksButton));
  // Time alone does not bring the rate button; it takes a star.
  EXPECT_FALSE(Shown(prompt._rateUsButton));
  ASSERT_TRUE(TapStar(2));
  EXPECT_TRUE(Shown(prompt._rateUsButton));
}

TEST_F(RatingPrompt, StarsLightUpToTheOneTapped) {
  RateUsPopup& prompt = OpenPrompt();
  struct Case {
    int star;
    int rating;
  };
  // The order goes down as well as up: from 5 to 2, stars 3 to 5 must go out again.
  for (const Case& c : {Case{5, 5}, Case{2, 2}, Case{4, 4}, Case{1, 1}}) {
    ASSERT_TRUE(TapStar(c.star));
    EXPECT_EQ(prompt.RateValue(), c.rating);
    for (RateUsStarBehaviour* star : prompt._rateUsStars) EXPECT_EQ(star->IsLit(), star->StarId <= c.star);
  }
}

TEST_F(RatingPrompt, ThreeStarsThankAndCloseAfterTwoSeconds) {
  RateUsPopup& prompt = OpenPrompt();
  ASSERT_TRUE(TapStar(3));
  ASSERT_TRUE(TapRate());
  EXPECT_TRUE(prompt._rateUsThanksObject->activeSelf());
  EXPECT_FALSE(prompt._rateUsParentObject->activeSelf());
  // Just under the two seconds, so the thanks must still be up; the next 0.4 s covers the rest of
  // them and the fade-out.
  h.Seconds(1.9);
  EXPECT_EQ(_completions, 0);
  EXPECT_TRUE(Popups().IsPopupActive());
  h.Seconds(0.4);
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_EQ(_completions, 1) << "after the fade-out";
  // Three stars neither open the store nor count as rated.
  EXPECT_TRUE(h.UrlOpener().Opened().empty());
  EXPECT_FALSE(h.Prefs().HasKey("IsGameRated"));
}

TEST_F(RatingPrompt, FourStarsOpenTheStoreAndAreRememberedForGood) {
  OpenPrompt();
  ASSERT_TRUE(TapStar(4));
  ASSERT_TRUE(TapRate());
  EXPECT_EQ(_completions, 1) << "at once, while the prompt fades out";
  EXPECT_TRUE(Popups().IsPopupActive());
  ASSERT_EQ(h.UrlOpener().Opened().size(), 1u);
  EXPECT_EQ(h.UrlOpener().Opened()[0], "market://details?id=com.tamsel.orvanedrive");
  EXPECT_EQ(h.Prefs().GetInt("IsGameRated"), 1);
  EXPECT_GT(ClickEvents("rate_us"), 0);
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_FALSE(DarkShown());
  // Still one: the end of the fade-out must not report completion a second time.
  EXPECT_EQ(_completions, 1);
  EXPECT_FALSE(ControllerManager::Instance->ConfigController->ShouldShowRateUsPopup(7, true));
}

TEST_F(RatingPrompt, NoThanksClosesWithoutRating) {
  OpenPrompt();
  // With the 0.3 s from OpenPrompt this makes 3.5 s, past the point where the button appears.
  h.Seconds(3.2);
  ASSERT_TRUE(Tap(Path("RateUsPopup", "Panel/RatingPanel/NoThanksButton")));
  // Unlike the four-star path, declining reports completion only once the prompt has closed.
  EXPECT_EQ(_completions, 0);
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_EQ(_completions, 1);
  EXPECT_FALSE(h.Prefs().HasKey("IsGameRated"));
}

// A plain TEST, because the fixture boots a game of its own and this needs two, one after the
// other.
TEST(RatingPromptAcrossRuns, AHighRatingSurvivesARestart) {
  const std::filesystem::path dir = MakeTempDir("orvane-rating");
  {
    // The block ends this harness before the second one opens the same directory.
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    // The canvas is waited for as well as the scene, since the popup is looked up under it.
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene") && h.Find("PopupCanvas") != nullptr; }, 5.0));
    h.Seconds(1.0);
    ControllerManager::Instance->PopupController->ShowRateUsPopup([] {});
    h.Seconds(0.3);
    ASSERT_TRUE(h.Click("PopupCanvas/RateUsPopup/Panel/RatingPanel/Stars/Star5"));
    h.Frames(1);
    ASSERT_TRUE(h.Click("PopupCanvas/RateUsPopup/Panel/RatingPanel/RateButton"));
    h.Frames(1);
  }
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    EXPECT_EQ(h.Prefs().GetInt("IsGameRated"), 1);
    for (int level : {7, 15, 22})
      EXPECT_FALSE(ControllerManager::Instance->ConfigController->ShouldShowRateUsPopup(level, true));
  }
  // Removed only after both harnesses are gone.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane::test

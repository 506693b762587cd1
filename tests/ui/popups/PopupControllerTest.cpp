/*
 * Checks how the popup controller passes from one dialog to the next. At most one dialog is open:
 * a new request first fades out the current one, destroys it and then builds its own, and the
 * controller counts as active until that fade has ended. The shared backdrop follows rules that
 * differ between dialogs, and opens and closes leave a named line that CrashCount looks up. The
 * last test does without the scene to see how the controller refuses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "support/fakes/FakeConnectivity.h"
#include "ui/menus/MainMenuUI.h"
#include "ui/menus/MenuPage.h"
#include "ui/popups/FindOpponentPopup.h"
#include "ui/popups/NoConnectionPopup.h"
#include "ui/popups/PopupFixture.h"
#include "ui/popups/RankInfoPopup.h"
#include "ui/popups/RateUsPopup.h"
#include "ui/popups/SettingsPopup.h"

namespace orvane::test {
namespace {

using PopupManager = PopupFixture;

TEST_F(PopupManager, ASecondOpenWaitsForTheFirstToFadeOutAndKeepsTheBackdrop) {
  Popups().ShowSettingsPopup();
  h.Frames(1);
  ASSERT_NE(Open<SettingsPopup>(), nullptr);
  EXPECT_TRUE(Popups().IsPopupActive());
  EXPECT_TRUE(DarkShown());
  Settle();

  Popups().ShowNoConnectionPopup();
  // The fade-out is still running at 0.1 s and over by 0.25 s, when the second dialog exists. Its
  // own fade-in has just begun then, so its alpha is still below one.
  h.Seconds(0.1);
  // Halfway through the fade-out: the first is still the open one, the second not yet made.
  EXPECT_TRUE(Popups().IsPopupActive());
  EXPECT_NE(dynamic_cast<SettingsPopup*>(Popups().ActivePopup()), nullptr);
  EXPECT_EQ(Dialog("NoConnectionPopup"), nullptr);
  EXPECT_TRUE(DarkShown());

  h.Seconds(0.15);
  EXPECT_EQ(Dialog("SettingsPopup"), nullptr) << "destroyed after its fade";
  ASSERT_NE(Open<NoConnectionPopup>(), nullptr);
  EXPECT_TRUE(DarkShown());
  // Each line appears once, so the open that had to wait is not recorded again when it finally
  // happens.
  EXPECT_EQ(CrashCount("ShowSettingsPopup"), 1);
  EXPECT_EQ(CrashCount("ShowNoConnectionPopup"), 1);

  // The fade-in runs 0.25 s.
  const platform::CanvasGroup* group = Dialog("NoConnectionPopup")->GetComponent<platform::CanvasGroup>();
  EXPECT_LT(group->alpha(), 1.0f);
  Settle();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(PopupManager, IsActiveUntilTheCloseAnimationHasEnded) {
  Popups().ShowGDPRPopup();
  h.Frames(1);
  Settle();
  bool closed = false;
  // The callback belongs to the end of the fade: at 0.15 s it has not run, and by 0.25 s it has,
  // together with the backdrop going off and the dialog being destroyed.
  Popups().CloseActivePopup(true, [&] { closed = true; });
  h.Seconds(0.15);
  EXPECT_TRUE(Popups().IsPopupActive());
  EXPECT_FALSE(closed);
  EXPECT_TRUE(DarkShown());
  h.Seconds(0.1);
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(DarkShown());
  EXPECT_EQ(Dialog("GDPRPopup"), nullptr);
}

TEST_F(PopupManager, BackdropRules) {
  // Nothing open: the completion runs at once and the backdrop stays as it was.
  Popups().ShowSettingsPopup();
  h.Frames(1);
  Settle();
  // Passing false closes the dialog but leaves the backdrop on, which sets up the state the next
  // close starts from.
  Popups().CloseActivePopup(false);
  Settle();
  ASSERT_FALSE(Popups().IsPopupActive());
  ASSERT_TRUE(DarkShown());
  bool ran = false;
  // Passing true would normally take the backdrop away, but with no dialog to close it is not
  // touched. The flag is read without stepping a frame, so the callback must run inside the call.
  Popups().CloseActivePopup(true, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(DarkShown());

  // The rating prompt comes without the backdrop, even after a dialog that had it on.
  Popups().ShowSettingsPopup();
  h.Frames(1);
  Settle();
  Popups().ShowRateUsPopup([] {});
  Settle();
  ASSERT_NE(Open<RateUsPopup>(), nullptr);
  EXPECT_FALSE(DarkShown());

  // The rank information leaves the backdrop alone, off or on, and is not scaled.
  Popups().ShowRankInfoPopup();
  Settle();
  ASSERT_NE(Open<RankInfoPopup>(), nullptr);
  EXPECT_FALSE(DarkShown());
  // Compared exactly, since this dialog must keep a scale of one and not be left at some other
  // size by the opening animation.
  EXPECT_EQ(Dialog("RankInfoPopup")->transform().localScale(), platform::Vector3(1, 1, 1));
  // This dialog turns the backdrop on again, so the rank information can be tried over a lit one
  // too.
  Popups().ShowNoGoldWarningPopup();
  Settle();
  EXPECT_TRUE(DarkShown());
  Popups().ShowRankInfoPopup();
  Settle();
  EXPECT_TRUE(DarkShown());
}

// Templates exist here for 8, 2 and 4 participants. Other counts fall back to the one for 4, as 3
// and 0 show, while the dialog still keeps the count that was asked for.
TEST_F(PopupManager, OpponentSearchPicksItsTemplateOrSaysThereIsNoNetwork) {
  struct Case {
    int participants;
    const char* templateName;
  };
  for (const Case& c : {Case{8, "FindOpponentPopup8"}, Case{2, "FindOpponentPopup2"}, Case{4, "FindOpponentPopup4"},
                        Case{3, "FindOpponentPopup4"}, Case{0, "FindOpponentPopup4"}}) {
    SCOPED_TRACE(c.participants);
    Popups().ShowFindOpponentPopup(c.participants);
    Settle();
    auto* search = Open<FindOpponentPopup>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->gameObject().name(), c.templateName);
    EXPECT_EQ(search->ParticipantCount(), c.participants);
  }
  h.Connectivity().SetConnected(false);
  // Clears the lines left by the loop, so the counts below belong to this one request. Both names
  // are expected: the search that was asked for and the notice shown in its place.
  h.Analytics().Clear();
  Popups().ShowFindOpponentPopup(4);
  Settle();
  EXPECT_NE(Open<NoConnectionPopup>(), nullptr);
  EXPECT_EQ(CrashCount("ShowFindOpponentPopup"), 1);
  EXPECT_EQ(CrashCount("ShowNoConnectionPopup"), 1);
}

// Each row ties a recorded line to the name of the dialog it should bring up. The cases run
// without closing in between, so every open after the first also replaces the dialog before it.
TEST_F(PopupManager, EveryOpenWritesItsLineAndShowsItsDialog) {
  struct Case {
    const char* line;
    const char* dialog;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"ShowSuggestionPopup", "SuggestionPopup", [] { Popups().ShowSuggestionPopup(); }},
      {"ShowNoConnectionPopup", "NoConnectionPopup", [] { Popups().ShowNoConnectionPopup(); }},
      {"ShowSettingsPopup", "SettingsPopup", [] { Popups().ShowSettingsPopup(); }},
      {"ShowDevPagePopup", "DevPagePopup", [] { Popups().ShowDevPagePopup(); }},
      {"ShowLeaderboardPopup", "LeaderboardPopup", [] { Popups().ShowLeaderboardPopup(); }},
      {"ShowSocialPopup", "SocialPopup", [] { Popups().ShowSocialPopup(); }},
      {"ShowFacebookAlertPopup", "FacebookAlertPopup",
       [] { Popups().ShowFacebookAlertPopup("token", "u-2", "pw", "Bo", 12); }},
      {"ShowGDPRPopup", "GDPRPopup", [] { Popups().ShowGDPRPopup(); }},
      {"ShowNoGoldWarningPopup", "NoGoldWarningPopup", [] { Popups().ShowNoGoldWarningPopup(); }},
      {"ShowCarInfoPopup", "CarInfoPopup", [] { Popups().ShowCarInfoPopup(2); }},
      {"ShowRankInfoPopup", "RankInfoPopup", [] { Popups().ShowRankInfoPopup(); }},
      {"ShowRateUsPopup", "RateUsPopup", [] { Popups().ShowRateUsPopup([] {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Cleared for each case, so a line written by an earlier one cannot satisfy this count.
    h.Analytics().Clear();
    c.open();
    Settle();
    EXPECT_EQ(CrashCount(c.line), 1);
    ASSERT_NE(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(Popups().ActivePopup()->gameObject().name(), c.dialog);
    // Exactly one dialog under the canvas (the backdrop is the other child).
    EXPECT_EQ(h.Find("PopupCanvas")->childCount(), 2u);
  }
  // Closing leaves a line as well, written at the call and not after the fade.
  h.Analytics().Clear();
  Popups().CloseActivePopup(true);
  EXPECT_EQ(CrashCount("CloseActivePopup"), 1);
}

// Three requests arrive two frames apart while the settings dialog is still fading out. The last
// one wins, and the two between must not be left on the canvas or appear later.
TEST_F(PopupManager, OpensDuringAFadeOutLeaveOnlyTheLastDialog) {
  Popups().ShowSettingsPopup();
  h.Frames(1);
  Settle();
  Popups().ShowGDPRPopup();
  h.Frames(2);
  Popups().ShowNoGoldWarningPopup();
  h.Frames(2);
  Popups().ShowSuggestionPopup();
  // Long enough for the fade-out, the last dialog's opening and any stray earlier request to show
  // itself.
  Settle(0.6);
  ASSERT_NE(Popups().ActivePopup(), nullptr);
  EXPECT_EQ(Popups().ActivePopup()->gameObject().name(), "SuggestionPopup");
  EXPECT_EQ(h.Find("PopupCanvas")->childCount(), 2u);
}

TEST_F(PopupManager, MenuDoesNotSwipeWhileADialogIsOpen) {
  Popups().ShowSettingsPopup();
  h.Frames(1);
  Settle();
  Swipe(0.8f, -0.6f, 10);
  // Gives the page strip time to move if the swipe had got through, so an unchanged page means it
  // was ignored.
  h.Seconds(0.6);
  EXPECT_EQ(Pages().SelectedPage(), MenuPage::MainPage);
}

TEST_F(PopupManager, MenuControlsOpenSettingsAndFriends) {
  ASSERT_TRUE(Tap(MainMenuBuilder::SettingsButtonPath));
  Settle();
  EXPECT_NE(Open<SettingsPopup>(), nullptr);
  // The settings dialog is closed first, so the friends control is tapped on a menu with no dialog
  // over it.
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/CloseButton")));
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_FALSE(DarkShown());
  ASSERT_TRUE(Tap(MainMenuBuilder::SocialButtonPath));
  Settle();
  ASSERT_NE(Popups().ActivePopup(), nullptr);
  EXPECT_EQ(Popups().ActivePopup()->gameObject().name(), "SocialPopup");
}

// Without its scene data the manager opens nothing, says so, and never strands the race flow.
TEST(PopupManagerWithoutScene, RefusesOpensAloudAndStillHandsTheRatingOn) {
  platform::Runtime runtime;
  std::vector<std::string> errors;
  // Keeps the expected errors out of the test output, while the tap below still sees the lines.
  runtime.log().SetSink([](platform::LogLevel, std::string_view) {});
  runtime.log().SetTap([&](platform::LogLevel level, std::string_view line) {
    if (level == platform::LogLevel::Error) errors.emplace_back(line);
  });
  auto& popups = runtime.CreateObject("PopupController")->AddComponent<PopupController>();
  bool handedOn = false;
  // The race flow waits for this callback, so it must be called even though no prompt can be
  // shown. No frame is run before the check, so it has to happen within the call.
  popups.ShowRateUsPopup([&] { handedOn = true; });
  EXPECT_TRUE(handedOn);
  popups.ShowSettingsPopup();
  runtime.Frame(1.0 / 60.0);
  runtime.EndFrame();
  EXPECT_FALSE(popups.IsPopupActive());
  // One error per refused open: the rating prompt gives the first and the settings dialog the
  // second, which must name the call that failed.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("ShowSettingsPopup"), std::string::npos);
}

}  // namespace
}  // namespace orvane::test

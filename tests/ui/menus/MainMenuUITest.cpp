/*
 * Checks how the main menu moves between its store, main and garage pages. Pointer events from the
 * fixture pull a strip sideways, and on release the page controller picks a page from the length
 * and duration of the swipe. Tabs and a direct store request reach the same pages without a drag.
 * Tests read the selected page at once, but the strip's position only after it has had time to
 * settle. Each test boots its own menu on the main page, so the strip starts at x 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Canvas.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "ui/menus/MenuFixture.h"

namespace orvane::test {
namespace {

using platform::Vector2;

// MainPage leaves the switch and shares the final return, so a value outside the listed cases also
// gets a usable path.
const char* TabOf(MenuPage page) {
  switch (page) {
    case MenuPage::StorePage:
      return MainMenuBuilder::StoreTabPath;
    case MenuPage::GaragePage:
      return MainMenuBuilder::GarageTabPath;
    case MenuPage::MainPage:
      break;
  }
  return MainMenuBuilder::HomeTabPath;
}

class PageNavigation : public MenuFixture {
 protected:
  void SetUp() override { BootMenu(); }

  // Settles the strip on `page` and checks it is fully there.
  void ExpectSettledOn(MenuPage page) {
    // The strip glides to its page after a release or a tab click, so its position can be compared
    // with the target only after this wait.
    h.Seconds(0.6);
    EXPECT_EQ(Pages().SelectedPage(), page);
    EXPECT_NEAR(StripX(), Pages().PageTargetX(page), 0.01f);
    EXPECT_FALSE(Pages().IsPageDragingNow());
  }
};

struct SwipeCase {
  const char* name;
  MenuPage from;
  float startX;  // share of the screen width
  float ratio;   // swipe length, share of the screen width (positive = finger moves right)
  int moveFrames;
  MenuPage expected;
};

// Inheriting the fixture gives each table row a freshly booted menu, so no swipe starts from the
// page an earlier row left behind.
class SwipeDecision : public PageNavigation, public ::testing::WithParamInterface<SwipeCase> {};

// Press and release are moveFrames + 1 frames of 1/60 s apart: 8 -> 0.15 s, 17 -> 0.3 s.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeDecision,
    ::testing::Values(
        SwipeCase{"QuickShortLeftSwipeOpensGarage", MenuPage::MainPage, 0.6f, -0.11f, 8, MenuPage::GaragePage},
        SwipeCase{"QuickShortRightSwipeOpensStore", MenuPage::MainPage, 0.4f, 0.11f, 8, MenuPage::StorePage},
        SwipeCase{"SlowShortSwipeStays", MenuPage::MainPage, 0.6f, -0.11f, 17, MenuPage::MainPage},
        SwipeCase{"QuickSwipeUnderTenPercentStays", MenuPage::MainPage, 0.6f, -0.09f, 8, MenuPage::MainPage},
        SwipeCase{"SlowLongSwipeOpensGarage", MenuPage::MainPage, 0.8f, -0.51f, 40, MenuPage::GaragePage},
        SwipeCase{"QuickLongSwipeOpensStore", MenuPage::MainPage, 0.2f, 0.51f, 8, MenuPage::StorePage},
        SwipeCase{"SlowLongSwipeBackToMain", MenuPage::GaragePage, 0.2f, 0.51f, 30, MenuPage::MainPage},
        SwipeCase{"RightSwipeOnStoreIsClamped", MenuPage::StorePage, 0.2f, 0.6f, 8, MenuPage::StorePage},
        SwipeCase{"LeftSwipeOnGarageIsClamped", MenuPage::GaragePage, 0.8f, -0.6f, 8, MenuPage::GaragePage}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

// The rows bracket the limits. A swipe of 0.11 of the width turns the page in 0.15 s but not in
// 0.3 s, and 0.09 is too short even in 0.15 s. A swipe of 0.51 turns it however slow, here 41
// frames or about 0.68 s. On the outer pages a swipe outward has nowhere to go and must end where
// it began.
TEST_P(SwipeDecision, PicksThePageFromDistanceAndTime) {
  const SwipeCase& c = GetParam();
  if (c.from != MenuPage::MainPage) GoTo(TabOf(c.from));
  ASSERT_EQ(Pages().SelectedPage(), c.from);

  int begins = 0;
  int ends = 0;
  Pages().OnPageDragBegin.Add([&] { ++begins; });
  Pages().OnPageDragEnd.Add([&] { ++ends; });
  Swipe(c.startX, c.ratio, c.moveFrames);

  // Swipes that stay or are clamped still count as drags, so one begin and one end are expected in
  // each row.
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  ExpectSettledOn(c.expected);
  // The swipe started on the tap-to-play area of the main page: it must not have started a race.
  EXPECT_FALSE(Flow().IsTapToPlayClicked());
}

TEST_F(PageNavigation, StripFollowsTheFingerFromTheThresholdOn) {
  const float w = ScreenWidth();
  Press(At(0.6f, 0.5f));
  // Under 5 % of the width: the strip does not move yet.
  MoveTo(At(0.56f, 0.5f));
  EXPECT_FLOAT_EQ(StripX(), 0.0f);
  EXPECT_FALSE(Pages().IsPageDragingNow());
  // The first step past the threshold only marks where following starts.
  MoveTo(At(0.52f, 0.5f));
  EXPECT_FLOAT_EQ(StripX(), 0.0f);
  MoveTo(At(0.42f, 0.5f));
  EXPECT_TRUE(Pages().IsPageDragingNow());
  // The finger has moved 0.18 of the width since the press, but following starts at 0.52, so only
  // the last 0.1 counts. The screen width cancels out, which leaves -0.1 of a page width.
  EXPECT_NEAR(StripX(), -(0.1f * w) / w * PageWidth(), 0.05f);
  Release(At(0.42f, 0.5f));
  EXPECT_FALSE(Pages().IsPageDragingNow());
}

TEST_F(PageNavigation, TouchInTheBottomTenthNeverDragsPages) {
  struct Case {
    float y;
    bool drags;
  };
  // The limit itself already belongs to the dragging area: one pixel below it the touch is
  // ignored, exactly on it the touch drags.
  const float h10 = ScreenHeight() * 0.1f;
  for (const Case c : {Case{h10 - 1.0f, false}, Case{10.0f, false}, Case{h10, true}}) {
    SCOPED_TRACE(c.y);
    int begins = 0;
    const auto token = Pages().OnPageDragBegin.Add([&] { ++begins; });
    const float w = ScreenWidth();
    Press(Vector2(0.75f * w, c.y));
    // Ten steps of 0.05 carry the finger from 0.75 to 0.25 of the width, half a screen to the
    // left, which opens the garage wherever dragging is allowed.
    for (int i = 1; i <= 10; ++i) MoveTo(Vector2((0.75f - 0.05f * i) * w, c.y));
    if (!c.drags) {
      EXPECT_FLOAT_EQ(StripX(), 0.0f);
    }
    Release(Vector2(0.25f * w, c.y));
    // The callback refers to this pass's counter, so it must be gone before the next pass declares
    // a new one.
    Pages().OnPageDragBegin.Remove(token);
    EXPECT_EQ(begins, c.drags ? 1 : 0);
    ExpectSettledOn(c.drags ? MenuPage::GaragePage : MenuPage::MainPage);
    GoTo(MainMenuBuilder::HomeTabPath);
  }
}

TEST_F(PageNavigation, VerticalMoveFirstKeepsTheGaragePageForThatTouch) {
  struct Case {
    MenuPage page;
    float firstRise;  // share of the screen width moved up before the sideways move
    MenuPage expected;
  };
  // The vertical threshold is 5 % of the width too, and holds only on the garage page.
  for (const Case c : {Case{MenuPage::GaragePage, 0.065f, MenuPage::GaragePage},
                       Case{MenuPage::GaragePage, 0.037f, MenuPage::MainPage},
                       Case{MenuPage::MainPage, 0.065f, MenuPage::StorePage}}) {
    SCOPED_TRACE(static_cast<int>(c.page));
    GoTo(TabOf(c.page));
    const float w = ScreenWidth();
    const Vector2 start = At(0.28f, 0.5f);
    const float rise = c.firstRise * w;
    Press(start);
    MoveTo(start + Vector2(0.0f, rise * 0.5f));
    MoveTo(start + Vector2(0.0f, rise));
    for (int i = 1; i <= 10; ++i) MoveTo(start + Vector2(0.06f * w * i, rise));
    if (c.expected == c.page) {
      EXPECT_FALSE(Pages().IsPageDragingNow());
      EXPECT_NEAR(StripX(), Pages().PageTargetX(c.page), 0.01f);
    }
    Release(start + Vector2(0.6f * w, rise));
    ExpectSettledOn(c.expected);
  }
}

TEST_F(PageNavigation, DragThatLosesItsRightToPageSnapsBack) {
  Press(At(0.75f, 0.5f));
  // Six steps of 0.045 move the finger 0.27 of the width, enough for a visible drag that then has
  // something to snap back from.
  for (int i = 1; i <= 6; ++i) MoveTo(At(0.75f - 0.045f * i, 0.5f));
  ASSERT_TRUE(Pages().IsPageDragingNow());
  ASSERT_LT(StripX(), -1.0f);
  Pages().SetDragDisabled(true);
  // The finger ends 0.55 of the width from the press, far enough to open the garage in a normal
  // swipe, so staying on the main page comes from the disabled flag alone.
  MoveTo(At(0.2f, 0.5f));
  Release(At(0.2f, 0.5f));
  Pages().SetDragDisabled(false);
  ExpectSettledOn(MenuPage::MainPage);
}

TEST_F(PageNavigation, SwipesDuringARaceLeaveThePagesAlone) {
  ASSERT_TRUE(Click(MainMenuBuilder::TapToPlayButtonPath));
  h.Seconds(0.3);
  ASSERT_FALSE(Menu().MenuUICanvas->enabled());
  // Holding the car's drive with a wandering finger.
  Swipe(0.8f, -0.6f, 8);
  Swipe(0.2f, 0.6f, 30);
  EXPECT_EQ(Pages().SelectedPage(), MenuPage::MainPage);
  EXPECT_FLOAT_EQ(StripX(), 0.0f);
  // Bringing the menu back shows that the swipes made during the race were not stored up and
  // applied later.
  Menu().EnableMenu();
  h.Seconds(0.3);
  EXPECT_FLOAT_EQ(StripX(), 0.0f);
}

TEST_F(PageNavigation, TabsOpenTheirPagesMoveTheHighlightAndReportTheClick) {
  const float width = PageWidth();
  const float highlight = Pages().SelectImage->rect().width;
  struct Case {
    const char* tab;
    MenuPage page;
    const char* clickName;
    float highlightX;
  };
  // With a width of 1000 and a highlight of 300, the garage position is 500 - 150 = 350, which
  // puts the highlight flush with the right edge; the store mirrors it at -350. The order garage,
  // store, home makes each click a real page change.
  for (const Case c :
       {Case{MainMenuBuilder::GarageTabPath, MenuPage::GaragePage, "garage_page", width * 0.5f - highlight * 0.5f},
        Case{MainMenuBuilder::StoreTabPath, MenuPage::StorePage, "store_page", -(width * 0.5f - highlight * 0.5f)},
        Case{MainMenuBuilder::HomeTabPath, MenuPage::MainPage, "main_page", 0.0f}}) {
    SCOPED_TRACE(c.clickName);
    h.Analytics().Clear();
    ASSERT_TRUE(Click(c.tab));
    EXPECT_EQ(Pages().SelectedPage(), c.page);
    ExpectSettledOn(c.page);
    EXPECT_NEAR(Pages().SelectImage->anchoredPosition().x, c.highlightX, 0.05f);
    int clicks = 0;
    for (const auto& e : h.Analytics().Events()) {
      // Other events, and other clicks, may be logged as well, so the loop skips unrelated names
      // and asks for at least one match.
      if (e.Name != "clicked") continue;
      ASSERT_FALSE(e.Parameters.empty());
      EXPECT_EQ(e.Parameters.front().Name, "clickableName");
      if (std::get<std::string>(e.Parameters.front().Value) == c.clickName) ++clicks;
    }
    EXPECT_GE(clicks, 1);
  }
}

TEST_F(PageNavigation, HighlightSlidesWithTheStripDuringADrag) {
  Press(At(0.85f, 0.5f));
  for (int i = 1; i <= 8; ++i) MoveTo(At(0.85f - 0.045f * i, 0.5f));
  const float width = PageWidth();
  const float highlight = Pages().SelectImage->rect().width;
  ASSERT_LT(StripX(), 0.0f);
  // The highlight runs against the strip and in proportion to it: with the strip at -0.25 of a
  // page width, it has covered a quarter of its way to the right edge.
  EXPECT_NEAR(Pages().SelectImage->anchoredPosition().x, -(width * 0.5f - highlight * 0.5f) * (StripX() / width),
              0.05f);
  EXPECT_GT(Pages().SelectImage->anchoredPosition().x, 0.0f);
  Release(At(0.49f, 0.5f));
}

TEST_F(PageNavigation, StoreRequestOfThePopupManagerOpensTheStorePage) {
  Pages().OnOpenStoreTriggered();
  ExpectSettledOn(MenuPage::StorePage);
}

}  // namespace
}  // namespace orvane::test

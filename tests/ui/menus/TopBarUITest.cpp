/*
 * Drives the top bar of a booted menu and reads its labels, its coin objects and the coin pool.
 * Gold is written to the user record, and the label catches up when something asks for a refresh:
 * UpdateGold, a purchase, the menu being enabled, an unfreeze or the end of a coin flight. The
 * flight tests step frames after CollectCoin and watch label, coins and pool together, since a
 * finished flight must leave the three of them as they were apart from the new amount.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "garage/GarageController.h"
#include "garage/GarageElement.h"
#include "platform/core/Format.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "ui/menus/MenuFixture.h"
#include "ui/menus/TopBarUI.h"

namespace orvane::test {
namespace {

class TopBar : public MenuFixture {
 protected:
  void SetUp() override { BootMenu(); }

  TopBarUI& Bar() { return *h.runtime().FindObjectOfType<TopBarUI>(); }
  std::string GoldLabel() { return Bar().GoldText->text(); }
  // The pool is asked by the prefab's name, so this counts the coins ready for reuse, while
  // FlyingCoins counts those in use.
  int FreeCoins() { return h.runtime().Get<platform::ObjectPool>().AvailableCount(Bar().CollectItem.name); }
  // Inactive children stay under the parent and are skipped, so the child count alone would not
  // tell how many coins are in the air.
  int FlyingCoins() {
    int flying = 0;
    platform::GameObject* parent = Bar().CoinParent;
    for (int i = 0; i < static_cast<int>(parent->childCount()); ++i)
      flying += parent->GetChild(i)->activeSelf() ? 1 : 0;
    return flying;
  }
};

TEST_F(TopBar, ShowsTrophiesAndGoldWithSeparatorsAndWarmsTheCoinPool) {
  EXPECT_EQ(Bar().TrophyText->text(), "0");
  EXPECT_EQ(GoldLabel(), "50");
  EXPECT_EQ(FreeCoins(), TopBarUI::PoolWarmUpCount);
  Users().SetGold(1234567);
  EXPECT_EQ(GoldLabel(), "50") << "the bar does not listen to gold changes";
  Bar().UpdateGold();
  EXPECT_EQ(GoldLabel(), "1,234,567");
  Users().SetGold(-1500);
  Bar().UpdateGold();
  EXPECT_EQ(GoldLabel(), "-1,500");
}

// Without listening, the bar is still right where gold changes in front of it or behind it.
TEST_F(TopBar, APurchaseAndTheMenuComingBackRefreshTheLabel) {
  GarageController& garage = *ControllerManager::Instance->GarageController;
  GarageElement* forSale = nullptr;
  for (GarageElement* e : h.runtime().FindObjectsOfType<GarageElement>(true)) {
    // With several cars unsold the last one found wins; which one it is does not matter, because
    // the gold is set from its own price.
    if (!garage.IsCarPurchased(e->CarID)) forSale = e;
  }
  ASSERT_NE(forSale, nullptr);
  const int price = garage.GetCarPrice(forSale->CarID);
  // Paying the price leaves exactly 120, so the label proves both the deduction and the refresh
  // without a call to UpdateGold.
  Users().SetGold(price + 120);
  forSale->OnButtonClicked();
  ASSERT_TRUE(garage.IsCarPurchased(forSale->CarID));
  EXPECT_EQ(GoldLabel(), "120");
  Users().SetGold(777);
  Menu().EnableMenu();
  EXPECT_EQ(GoldLabel(), "777");
}

TEST_F(TopBar, FrozenLabelIgnoresRefreshesUntilUnfrozen) {
  Bar().FreezeGoldUI(true);
  Users().SetGold(2000);
  Bar().UpdateGold();
  EXPECT_EQ(GoldLabel(), "50");
  // No UpdateGold follows, so unfreezing itself has to bring in the 2,000 that was held back.
  Bar().FreezeGoldUI(false);
  EXPECT_EQ(GoldLabel(), "2,000");
}

TEST_F(TopBar, CollectCoinCountsUpCoinByCoinThenShowsTheTrueGold) {
  struct Case {
    int amount;
    std::vector<std::string> steps;  // the label after each coin lands
  };
  // 1000 / 5 adds 200 per coin, so 50 climbs to 1,050 and the last coin already shows the true
  // gold. The second case starts from that 1,050, so the order of the cases matters.
  for (const Case& c : {Case{1000, {"250", "450", "650", "850", "1,050"}},
                        // 7 / 5 = 1 per coin; the true gold shows at the end.
                        Case{7, {"1,051", "1,052", "1,053", "1,054", "1,055"}}}) {
    SCOPED_TRACE(c.amount);
    const int before = Users().GetGold();
    // Freezing comes before the gold is written, so the label keeps the old amount until coins
    // land.
    Bar().FreezeGoldUI(true);
    Users().SetGold(before + c.amount);
    Bar().CollectCoin(c.amount);

    EXPECT_EQ(Bar().CollectAmountText->text(), "+" + std::to_string(c.amount));
    EXPECT_TRUE(Bar().CollectAmountParent->activeSelf());
    std::vector<std::string> seen{GoldLabel()};
    int mostInFlight = 0;
    for (int frame = 0; frame < 120; ++frame) {
      // One frame at a time, because a longer step could let two coins land between looks and lose
      // a label from the list.
      h.Frames(1);
      mostInFlight = std::max(mostInFlight, FlyingCoins());
      if (GoldLabel() != seen.back()) seen.push_back(GoldLabel());
    }
    std::vector<std::string> expected{platform::Format::FormatN0(before)};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    // For 7 the coins reach 1,055 while the true gold is 1,057, so one more label is expected. For
    // 1000 the last step equals the total and nothing is added.
    if (expected.back() != platform::Format::FormatN0(before + c.amount)) {
      expected.push_back(platform::Format::FormatN0(before + c.amount));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(mostInFlight, TopBarUI::CoinCount);
    // The test never unfreezes the label, so the flight must do that when it ends.
    EXPECT_FALSE(Bar().IsGoldFrozen());
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(FreeCoins(), TopBarUI::PoolWarmUpCount);
    EXPECT_FALSE(Bar().CollectAmountParent->activeSelf());
    // The shaken gold icon is back at its size.
    const platform::Vector3 scale = Bar().GoldImage->transform().localScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
  }
}

TEST_F(TopBar, CoinsFlyFromAroundTheStartToTheGoldIcon) {
  // A fixed scatter: left to chance, two coins now and then share a whole-unit cell.
  h.runtime().random().InitState(20261225);
  Bar().CollectCoin(500);
  h.Frames(20);  // all five launched, 0.05 s apart
  const platform::Vector3 start = Bar().CollectStartPosition->transform().position();
  std::set<std::pair<int, int>> places;
  platform::GameObject* parent = Bar().CoinParent;
  for (int i = 0; i < static_cast<int>(parent->childCount()); ++i) {
    platform::GameObject* coin = parent->GetChild(i);
    if (!coin->activeSelf()) continue;
    const platform::Vector3 p = coin->transform().position();
    // Positions are cut to whole units, and coins sharing a cell merge in the set. A size of five
    // therefore means five active coins, no two in the same place.
    places.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
    // InBack first swings away from the icon: early on the coins are still near their start.
    EXPECT_LT(glm::length(platform::Vector2(p - start)), 200.0f);
  }
  EXPECT_EQ(places.size(), 5u);
}

}  // namespace
}  // namespace orvane::test

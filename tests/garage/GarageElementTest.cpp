/*
 * Drives the garage's two car lists, the page's and the overlay's, in a booted menu and checks
 * what a tap does to the player's gold, inventory and selected car. Most taps go through Click on
 * a scene path, and the results are read back from the user data and from each card's
 * CurrentState. Both lists must agree after a change made through either one. The car in the scene
 * follows the selection later, so tests run frames until it arrives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "garage/GarageController.h"
#include "garage/GarageElement.h"
#include "platform/core/Format.h"
#include "platform/core/Input.h"
#include "platform/core/Rotation.h"
#include "platform/core/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiQuery.h"
#include "race/Car.h"
#include "ui/menus/GaragePageUI.h"
#include "ui/menus/MenuFixture.h"

namespace orvane::test {
namespace {

using State = GarageElement::State;

class GarageList : public MenuFixture {
 protected:
  void SetUp() override { BootMenu(); }

  static GarageController& Garage() { return *ControllerManager::Instance->GarageController; }
  // The two menu members differ only in word order: PageGarageUI holds the page's list,
  // GaragePageUI the overlay's.
  std::vector<GarageElement*> PageElements() { return Menu().PageGarageUI->GarageElements; }
  std::vector<GarageElement*> OverlayElements() { return Menu().GaragePageUI->GarageElements; }
  // The car id serves as the index, which relies on the id order that ListsEveryCarInIdOrder
  // checks; at() throws on an id outside the list.
  GarageElement& PageElement(int carId) { return *PageElements().at(static_cast<std::size_t>(carId)); }
  static std::string CardPath(int carId) { return MainMenuBuilder::GaragePageCarsPath + std::to_string(carId); }

  // What each list shows, checked for both lists.
  void ExpectStates(const std::function<State(int carId)>& expected) {
    for (const auto& list : {PageElements(), OverlayElements()}) {
      // A failed assert leaves only this helper, and the calling test runs on.
      ASSERT_EQ(list.size(), Garage().CarList.size());
      for (GarageElement* element : list) {
        SCOPED_TRACE(element->CarID);
        EXPECT_EQ(element->CurrentState(), expected(element->CarID));
      }
    }
  }

  // Gives -1 while the flow has no player car, so a wait for a certain id simply goes on.
  int CarInScene() {
    Car* car = Flow().PlayerCar();
    return car != nullptr ? car->CarId : -1;
  }
};

// On the desktop the mouse wheel scrolls the garage like a finger's drag.
TEST_F(GarageList, TheMouseWheelScrollsTheGarage) {
  GoTo(MainMenuBuilder::GarageTabPath);
  platform::GameObject* card = h.Find(CardPath(0));
  ASSERT_NE(card, nullptr);
  platform::ScrollRect* list = card->GetComponentInParent<platform::ScrollRect>();
  ASSERT_NE(list, nullptr);
  const float before = list->content()->anchoredPosition().y;
  auto at = platform::UiQuery::ScreenPosition(*card);
  ASSERT_TRUE(at.has_value());
  platform::Input& input = h.runtime().Get<platform::Input>();
  // The wheel turns over the card, whose screen position is converted to window coordinates first.
  // A negative y must raise the content's anchored y.
  input.AddScroll({0, -3}, input.ScreenToWindow(*at));
  h.Frames(1);
  EXPECT_GT(list->content()->anchoredPosition().y, before + 1.0f) << "further down the list";
}

TEST_F(GarageList, ListsEveryCarInIdOrder) {
  ASSERT_EQ(Garage().CarList.size(), 28u);
  for (const auto& list : {PageElements(), OverlayElements()}) {
    ASSERT_EQ(list.size(), 28u);
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->CarID, static_cast<int>(i));
      EXPECT_EQ(list[i]->TitleText->text(), Garage().CarList[i].CarName);
    }
  }
}

TEST_F(GarageList, NewPlayerSeesEveryPricedCarLocked) {
  ExpectStates([](int carId) { return carId == 0 ? State::Selected : State::Locked; });
  for (GarageElement* element : PageElements()) {
    if (element->CarID == 0) continue;
    EXPECT_EQ(element->PriceText->text(), platform::Format::FormatN0(Garage().GetCarPrice(element->CarID)));
  }
  // Fixed texts pin the comma grouping; the loop above compares with the formatter's own output
  // and would not notice a change in it.
  EXPECT_EQ(PageElement(1).PriceText->text(), "1,000");
  EXPECT_EQ(PageElement(27).PriceText->text(), "2,000,000");
}

TEST_F(GarageList, LockedOverlayFollowsTheGold) {
  // 999 and 1000 lie on either side of car 1's price: gold equal to the price already makes it
  // ForSale. The last value, 40, checks that cards lock again when gold falls.
  for (const int gold : {999, 1000, 5000, 2000000, 40}) {
    SCOPED_TRACE(gold);
    Users().SetGold(gold);
    ExpectStates([&](int carId) {
      if (carId == 0) return State::Selected;
      return gold < Garage().GetCarPrice(carId) ? State::Locked : State::ForSale;
    });
  }
}

// A tap on a car the player cannot afford buys nothing but is answered: the card shakes and the
// gold counter pulses, then both are as they were.
TEST_F(GarageList, ATapOnATooDearCarShakesItAndPulsesTheGold) {
  Users().SetGold(40);
  GarageElement& card = PageElement(1);
  ASSERT_EQ(card.CurrentState(), State::Locked);
  platform::Transform& pill = Menu().GoldParentTransform->transform();
  card.OnButtonClicked();
  // Both effects must be under way after 0.05 s and over 0.6 s later.
  h.Seconds(0.05);
  EXPECT_GT(std::fabs(platform::Rotation::AngleZ(card.transform().localRotation())), 0.5f);
  EXPECT_GT(pill.localScale().x, 1.01f);
  h.Seconds(0.6);
  EXPECT_NEAR(platform::Rotation::AngleZ(card.transform().localRotation()), 0.0f, 1e-3f);
  EXPECT_NEAR(pill.localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(Users().GetGold(), 40);
  EXPECT_FALSE(Garage().IsCarPurchased(1));
}

TEST_F(GarageList, BuyingWithGoldEqualToThePriceLeavesZeroAndSelectsTheCar) {
  Users().SetGold(1000);
  // The listeners are added after the gold is set, so the list records the purchase alone. It is
  // compared whole, so a repeated event fails as well as a wrong order.
  std::vector<std::string> order;
  Users().OnCarInventoryUpdated.Add([&] { order.push_back("inventory"); });
  Users().OnSelectedCarUpdated.Add([&] { order.push_back("selected"); });
  Users().OnGoldUpdated.Add([&] { order.push_back("gold"); });
  GoTo(MainMenuBuilder::GarageTabPath);

  ASSERT_TRUE(Click(CardPath(1)));
  EXPECT_EQ(order, (std::vector<std::string>{"inventory", "selected", "gold"}));
  EXPECT_EQ(Users().GetGold(), 0);
  EXPECT_EQ(Users().GetSelectedCarId(), 1);
  EXPECT_EQ(Users().GetCarInventory(), std::vector<int>{1});
  EXPECT_EQ(Menu().GoldText->text(), "0");
  // With no gold left, car 0 goes from Selected to Owned and the cars from 2 up stay locked.
  ExpectStates([](int carId) {
    if (carId == 1) return State::Selected;
    return carId == 0 ? State::Owned : State::Locked;
  });
  // The race flow puts the bought car at the start.
  ASSERT_TRUE(h.RunUntil([&] { return CarInScene() == 1; }, 2.0));

  // Bought once: tapping it again only keeps it selected.
  Users().SetGold(5000);
  // 5000 would cover the price of 1000 again, so the unchanged gold shows that an owned car is not
  // charged twice.
  ASSERT_TRUE(Click(CardPath(1)));
  EXPECT_EQ(Users().GetGold(), 5000);
  EXPECT_EQ(Users().GetCarInventory(), std::vector<int>{1});
  EXPECT_EQ(Users().GetSelectedCarId(), 1);
}

TEST_F(GarageList, TooExpensiveCarIsNotBought) {
  // Has to stay below car 2's price, as the Locked state at the end confirms.
  Users().SetGold(2499);
  GoTo(MainMenuBuilder::GarageTabPath);
  ASSERT_TRUE(Click(CardPath(2)));
  EXPECT_EQ(Users().GetGold(), 2499);
  EXPECT_TRUE(Users().GetCarInventory().empty());
  EXPECT_EQ(Users().GetSelectedCarId(), 0);
  EXPECT_EQ(PageElement(2).CurrentState(), State::Locked);
}

TEST_F(GarageList, OwnedCarIsSelectedAndSwappedIntoTheScene) {
  // The car is given through the inventory without a purchase, so the starting 50 gold must still
  // be there after the tap.
  std::vector<int>& inventory = Users().GetCarInventory();
  inventory.push_back(3);
  Users().SetCarInventory(inventory);
  GoTo(MainMenuBuilder::GarageTabPath);
  EXPECT_EQ(PageElement(3).CurrentState(), State::Owned);

  ASSERT_TRUE(Click(CardPath(3)));
  EXPECT_EQ(Users().GetSelectedCarId(), 3);
  EXPECT_EQ(Users().GetGold(), 50);
  EXPECT_EQ(PageElement(3).CurrentState(), State::Selected);
  EXPECT_EQ(PageElement(0).CurrentState(), State::Owned);
  ASSERT_TRUE(h.RunUntil([&] { return CarInScene() == 3; }, 2.0));

  // Car 0 can be selected again although the inventory lists only car 3.
  ASSERT_TRUE(Click(CardPath(0)));
  EXPECT_EQ(Users().GetSelectedCarId(), 0);
  ASSERT_TRUE(h.RunUntil([&] { return CarInScene() == 0; }, 2.0));
}

TEST_F(GarageList, OverlayListBuysToo) {
  Users().SetGold(1500);
  ASSERT_TRUE(Click(MainMenuBuilder::GarageButtonPath));
  // Gives the overlay time to open before its card is tapped.
  h.Seconds(0.3);
  ASSERT_TRUE(Click(MainMenuBuilder::GarageOverlayCarsPath + std::string("1")));
  EXPECT_EQ(Users().GetGold(), 500);
  EXPECT_EQ(Users().GetSelectedCarId(), 1);
  // The page's list shows the same.
  EXPECT_EQ(PageElement(1).CurrentState(), State::Selected);
}

}  // namespace
}  // namespace orvane::test

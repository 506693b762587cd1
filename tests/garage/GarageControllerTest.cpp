/*
 * Checks what the garage controller answers about owned cars, the next reward car, car lookup and
 * prices, in a world launched and booted anew for each test. A test first writes the player's
 * inventory through the user controller or reshapes CarList, then queries the garage. The answers
 * must follow the latest data with no refresh call in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

class Garage : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Launch();
    world.Boot();
  }
  void Own(std::vector<int> ids) { world.User().SetCarInventory(ids); }
  ProfileTestWorld world;
};

TEST_F(Garage, NewPlayerOwnsOnlyTheFirstCar) {
  GarageController& garage = world.Garage();
  EXPECT_TRUE(garage.IsCarPurchased(0));
  for (int id = 1; id < 28; ++id) EXPECT_FALSE(garage.IsCarPurchased(id)) << id;
  EXPECT_FALSE(garage.IsCarPurchased(-1));
  EXPECT_EQ(garage.GetRewardCarId(), 1);
}

TEST_F(Garage, RewardCarIsTheLowestUnlistedIdFromOne) {
  struct Case {
    std::vector<int> owned;
    int reward;
  };
  std::vector<int> all;
  for (int id = 1; id < 28; ++id) all.push_back(id);
  std::vector<int> allButLast(all.begin(), all.end() - 1);
  // Order and duplicates must not matter: {1, 1, 2} still leaves 3 as the lowest gap. Car 0 is no
  // candidate, so {0, 5} gives 1, and owning 1 to 27 leaves nothing, hence -1.
  const Case cases[] = {
      {{1, 2, 4}, 3}, {{4, 2, 1}, 3}, {{2, 2}, 1}, {{1, 1, 2}, 3}, {{0, 5}, 1}, {all, -1}, {allButLast, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.owned));
    Own(c.owned);
    EXPECT_EQ(world.Garage().GetRewardCarId(), c.reward);
  }
  Own({2, 2});
  EXPECT_TRUE(world.Garage().IsCarPurchased(2));
}

TEST_F(Garage, RewardWalksOnlyTheCarsInTheList) {
  // Ids 0 to 2 remain, so owning 1 and 2 leaves no reward, although car 3 is not owned either.
  world.Garage().CarList.resize(3);
  Own({1, 2});
  EXPECT_EQ(world.Garage().GetRewardCarId(), -1);
  world.Garage().CarList.resize(1);
  Own({});
  EXPECT_EQ(world.Garage().GetRewardCarId(), -1);
}

TEST_F(Garage, CarLookupFallsBackToTheFirstOrLastCar) {
  GarageController& garage = world.Garage();
  garage.CarList.clear();
  for (int id : {0, 1, 3, 4}) garage.CarList.push_back(CarTemplate{id, "Car", "sprite", {}});
  struct Case {
    int id;
    int expected;
  };
  // A gap inside the list (2) or a negative id gives the first car; ids past the end give the
  // last, 4.
  const Case cases[] = {{0, 0}, {3, 3}, {4, 4}, {2, 0}, {-1, 0}, {5, 4}, {1000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CarTemplate* car = garage.GetCarFromId(c.id);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->CarId, c.expected);
  }
  garage.CarList.clear();
  EXPECT_EQ(garage.GetCarFromId(0), nullptr);
}

TEST_F(Garage, ConfigLookupFallsBackToTheLastEntry) {
  GarageController& garage = world.Garage();
  EXPECT_EQ(garage.GetCarConfig(5).id, 5);
  EXPECT_EQ(garage.GetCarConfig(18).speed, 19);
  EXPECT_EQ(garage.GetCarConfig(99).id, 27);
  // Unlike the car lookup, a negative id gets the last entry here too.
  EXPECT_EQ(garage.GetCarConfig(-3).id, 27);
  EXPECT_EQ(garage.GetCarPrice(1), 1000);
  EXPECT_EQ(garage.GetCarPrice(27), 2000000);
  EXPECT_EQ(garage.GetCarPrice(28), 2000000);
}

TEST_F(Garage, BuyingFromTheListStoresEachStepAndLeavesTheRightGold) {
  UserController& user = world.User();
  GarageController& garage = world.Garage();
  user.SetGold(1000);
  std::vector<int>& inventory = user.GetCarInventory();
  inventory.push_back(1);
  user.SetCarInventory(inventory);
  user.SetSelectedCarId(1);
  user.SetGold(user.GetGold() - garage.GetCarPrice(1));
  EXPECT_TRUE(garage.IsCarPurchased(1));
  EXPECT_EQ(user.GetGold(), 0);
  EXPECT_EQ(garage.GetRewardCarId(), 2);
}

}  // namespace
}  // namespace orvane::profiletest

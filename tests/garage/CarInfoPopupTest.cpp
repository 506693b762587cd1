/*
 * Tests the car details dialog: what it shows, how buying and selecting work, and how a garage
 * card leads to it. The tests tap controls by their path and call Settle so that popups finish
 * opening or closing before they are looked up. A purchase from the dialog sends a request that
 * stays pending until the test answers it or makes it fail, so the state before and after the
 * answer can be checked apart. Gold, inventory and the selected car are read back from the user
 * record, not only from the dialog.
 */
#include "garage/CarInfoPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "garage/GarageController.h"
#include "garage/GarageElement.h"
#include "platform/core/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ConfigController.h"
#include "ui/popups/NoConnectionPopup.h"
#include "ui/popups/NoGoldWarningPopup.h"
#include "ui/popups/PopupFixture.h"

namespace orvane::test {
namespace {

// Adds shortcuts for the car dialog to the popup fixture, which supplies the harness, the popups
// and the user record.
class CarDetails : public PopupFixture {
 protected:
  static GarageController& Garage() { return *ControllerManager::Instance->GarageController; }
  CarInfoPopup& ShowCar(int carId) {
    Popups().ShowCarInfoPopup(carId);
    Settle();
    CarInfoPopup* info = Open<CarInfoPopup>();
    EXPECT_NE(info, nullptr);
    return *info;
  }
  bool Visible(platform::GameObject* object) { return object != nullptr && object->activeSelf(); }
  // Builds the body of a purchase answer. BuyAnswer(true, 1, 777) gives
  // {"salt":"77","success":true,"status":1,"gold":777}.
  std::string BuyAnswer(bool success, int status, int gold) {
    return R"({"salt":"77","success":)" + std::string(success ? "true" : "false") + R"(,"status":)" +
           std::to_string(status) + R"(,"gold":)" + std::to_string(gold) + "}";
  }
  // Counts entries instead of looking for one, so a car added twice shows up as 2 and fails a
  // check for 1.
  int Owned(int carId) {
    const std::vector<int>& inventory = Users().GetCarInventory();
    return static_cast<int>(std::count(inventory.begin(), inventory.end(), carId));
  }
};

TEST_F(CarDetails, ShowsTheCarItsBarsAndLevels) {
  const int carId = 5;
  CarInfoPopup& info = ShowCar(carId);
  const CarConfigDTO config = Garage().GetCarConfig(carId);
  const ConfigController& tables = *ControllerManager::Instance->ConfigController;
  EXPECT_EQ(info.TitleText->text(), Garage().GetCarFromId(carId)->CarName);
  EXPECT_EQ(info.CarImage->sprite().name, Garage().GetCarFromId(carId)->StoreSprite);
  // The order speed, acceleration, boost force, boost storage has to match the sizes below and the
  // dialog's own arrays, because one index walks through them all.
  const int levels[4] = {config.speed, config.acceleration, config.boostForce, config.boostStorage};
  const std::size_t sizes[4] = {tables.SpeedLevelInfos().size(), tables.AccelerationLevelInfos().size(),
                                tables.BoostForceLevelInfos().size(), tables.BoostStorageLevelInfos().size()};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(info.UpgradeLevelTexts[i]->text(), std::to_string(levels[i]));
    // The bar fills by level over the number of levels in the table: level 2 in a table of 8 gives
    // a quarter of the full width.
    EXPECT_FLOAT_EQ(info.UpgradeProgressImages[i]->sizeDelta().x,
                    info._progressMaxWidth * static_cast<float>(levels[i]) / static_cast<float>(sizes[i]));
    EXPECT_FLOAT_EQ(info.UpgradeProgressImages[i]->sizeDelta().y, info._progressHeight);
  }
  // Not owned, 50 gold: the price on a red buy control.
  EXPECT_TRUE(Visible(&info.BuyButton->gameObject()));
  EXPECT_FALSE(Visible(&info.SelectButton->gameObject()));
  EXPECT_FALSE(Visible(info.SelectedButton));
  EXPECT_EQ(info.PriceText->text(), platform::Format::FormatN0(Garage().GetCarPrice(carId)));
  EXPECT_EQ(info.BuyButtonImage->sprite(), info.RedButtonSprite);
}

TEST_F(CarDetails, TooLittleGoldOpensTheNoGoldDialogWithoutAsking) {
  ShowCar(3);
  // The count is taken after the dialog is open, so requests sent earlier do not matter and only
  // the tap is measured.
  const std::size_t sent = h.Http().Sent().size();
  ASSERT_TRUE(Tap(Path("CarInfoPopup", "Panel/BuyButton")));
  Settle(0.6);
  EXPECT_NE(Open<NoGoldWarningPopup>(), nullptr);
  EXPECT_EQ(h.Http().Sent().size(), sent);
}

TEST_F(CarDetails, BuyAnswersUpdateTheRecord) {
  struct Case {
    const char* name;
    bool success;
    int status;
    int gold;
    bool owned;
    bool noConnection;
    bool noGold;
  };
  // Status 1 and -1 both leave the car owned, 0 opens the gold warning, and -2 changes only the
  // gold. The last row never gets an answer, so its status and gold are not used.
  const Case cases[] = {
      {"bought", true, 1, 1234, true, false, false},
      {"already bought", true, -1, 5000, true, false, false},
      {"backend says not enough gold", true, 0, 10, false, false, true},
      {"invalid item", true, -2, 4321, false, false, false},
      {"no answer", false, 0, 0, false, true, false},
  };
  const int carId = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so each starts by closing what the last one left open and
    // resetting gold, car, inventory and recorded events.
    Popups().CloseActivePopup(true);
    Settle();
    // Plenty of local gold gets the tap past the dialog's own check, so the "not enough gold" case
    // is decided by the answer alone.
    Users().SetGold(100000);
    Users().SetSelectedCarId(0);
    std::vector<int> none;
    Users().SetCarInventory(none);
    h.Analytics().Clear();
    CarInfoPopup& info = ShowCar(carId);
    ASSERT_TRUE(Tap(Path("CarInfoPopup", "Panel/BuyButton")));
    EXPECT_TRUE(Visible(info.Loading));
    // The request is still unanswered here, which is why the loading sign is checked before any
    // answer is given.
    ASSERT_EQ(h.Http().PendingCount(), 1u);
    EXPECT_NE(h.Http().Sent().back().Url.find("buy-car"), std::string::npos);
    if (c.success) {
      ASSERT_TRUE(RespondSigned(BuyAnswer(true, c.status, c.gold)));
    } else {
      ASSERT_TRUE(h.Http().Fail());
    }
    h.Frames(2);
    EXPECT_EQ(Owned(carId), c.owned ? 1 : 0);
    // A car that ends up owned is also selected at once, and otherwise the selection stays at the
    // 0 set above.
    EXPECT_EQ(Users().GetSelectedCarId(), c.owned ? carId : 0);
    // The gold in a successful answer replaces the local amount whatever the status: the "invalid
    // item" case ends at 4321. A failed request leaves the 100000 untouched.
    EXPECT_EQ(Users().GetGold(), c.success ? c.gold : 100000);
    EXPECT_EQ(h.Analytics().EventNames().end() !=
                  std::find(h.Analytics().EventNames().begin(), h.Analytics().EventNames().end(), "buy_car"),
              c.owned);
    Settle(0.6);
    EXPECT_EQ(Open<NoConnectionPopup>() != nullptr, c.noConnection);
    EXPECT_EQ(Open<NoGoldWarningPopup>() != nullptr, c.noGold);
    // Only without another popup is the car dialog expected to be the open one, with its loading
    // sign gone and its buttons matching the ownership.
    if (!c.noConnection && !c.noGold) {
      ASSERT_NE(Open<CarInfoPopup>(), nullptr);
      EXPECT_FALSE(Visible(info.Loading));
      EXPECT_EQ(Visible(info.SelectedButton), c.owned);
      EXPECT_EQ(Visible(&info.BuyButton->gameObject()), !c.owned);
    }
  }
}

TEST_F(CarDetails, AnAnswerAfterTheDialogClosedStillCounts) {
  Users().SetGold(100000);
  ShowCar(6);
  ASSERT_TRUE(Tap(Path("CarInfoPopup", "Panel/BuyButton")));
  // Closes the dialog while the request is pending, so the answer has to reach the user record
  // without a dialog to show it. Gold goes from 100000 to the 777 in the answer.
  Popups().CloseActivePopup(true);
  Settle();
  ASSERT_TRUE(RespondSigned(BuyAnswer(true, 1, 777)));
  h.Frames(2);
  EXPECT_EQ(Owned(6), 1);
  EXPECT_EQ(Users().GetGold(), 777);
}

TEST_F(CarDetails, SelectingAnOwnedCarClosesTheDialog) {
  // Ownership is set before the dialog opens, so it comes up with the select button in place of
  // the buy button.
  std::vector<int> inventory{2};
  Users().SetCarInventory(inventory);
  CarInfoPopup& info = ShowCar(2);
  EXPECT_TRUE(Visible(&info.SelectButton->gameObject()));
  EXPECT_FALSE(Visible(&info.BuyButton->gameObject()));
  ASSERT_TRUE(Tap(Path("CarInfoPopup", "Panel/SelectButton")));
  // The selection is in effect right after the tap, while the dialog needs Settle before it counts
  // as closed.
  EXPECT_EQ(Users().GetSelectedCarId(), 2);
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
}

TEST_F(CarDetails, EveryGarageCardOpensItsDetailsAndItsOwnTapStillBuys) {
  GoTo(MainMenuBuilder::GarageTabPath);
  const std::string card = std::string(MainMenuBuilder::GaragePageCarsPath) + "1";
  // The details button sits inside the card, which is itself a button, so a tap on it must not
  // also trigger the card's purchase.
  ASSERT_TRUE(Tap(card + "/DetailsButton"));
  Settle();
  CarInfoPopup* info = Open<CarInfoPopup>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->CarID(), 1);
  EXPECT_EQ(Owned(1), 0) << "the details control does not buy";
  Popups().CloseActivePopup(true);
  Settle();

  // Exactly the price is enough, and the purchase must bring the gold down to 0. No answer is
  // supplied after the tap, so buying from the card takes effect at once, unlike buying from the
  // dialog.
  Users().SetGold(Garage().GetCarPrice(1));
  ASSERT_TRUE(Tap(card));
  EXPECT_EQ(Owned(1), 1);
  EXPECT_EQ(Users().GetGold(), 0);
  EXPECT_FALSE(Popups().IsPopupActive());
}

}  // namespace
}  // namespace orvane::test

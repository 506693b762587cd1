/*
 * Each test opens one dialog in the booted game, gives its animation time to finish and saves a
 * PNG into the directory the environment names. Dialogs that need no input go through
 * ShowAndShoot; the others type, tap or answer fake services first and then call Shoot themselves.
 * The DISABLED_ prefix keeps them out of ordinary runs, where the variable need not be set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/InputField.h"
#include "support/Screenshot.h"
#include "support/fakes/FakeConnectivity.h"
#include "support/fakes/FakeFacebook.h"
#include "ui/popups/PopupFixture.h"
#include "ui/popups/RateUsPopup.h"
#include "ui/popups/SuggestionPopup.h"

namespace orvane::test {
namespace {

// Pictures of the dialogs for the docs: run by hand with ORVANE_SHOT_DIR set, e.g.
//   ORVANE_SHOT_DIR=docs orvane_tests --gtest_also_run_disabled_tests --gtest_filter='*PopupShots*'
class PopupShots : public PopupFixture {
 protected:
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("ORVANE_SHOT_DIR");
    // A failed ASSERT returns from Shoot only, not from the test that called it, and it needs a
    // void function to do so.
    ASSERT_NE(dir, nullptr) << "set ORVANE_SHOT_DIR";
    const std::string error = SaveScreenshot(h.runtime(), std::filesystem::path(dir) / name);
    EXPECT_TRUE(error.empty()) << error;
  }
  void ShowAndShoot(const std::function<void()>& open, const std::string& name) {
    open();
    // Longer than Settle's default of 0.3 s, so the picture does not catch the dialog half faded
    // in.
    Settle(0.5);
    Shoot(name);
  }
};

TEST_F(PopupShots, DISABLED_Settings) {
  ShowAndShoot([] { Popups().ShowSettingsPopup(); }, "dialog-settings.png");
}

TEST_F(PopupShots, DISABLED_Support) {
  Popups().ShowSuggestionPopup();
  Settle(0.5);
  // Open finds the form only while it is the active popup and is not hiding.
  auto* form = Open<SuggestionPopup>();
  form->EmailInputField->SetText("racer+orvane@example.com");
  form->SuggestionInputField->SetText("The loop on level 12 is great, but the ice after it is too slippery.");
  h.Frames(2);
  Shoot("dialog-support.png");
}

TEST_F(PopupShots, DISABLED_Privacy) {
  ShowAndShoot([] { Popups().ShowGDPRPopup(); }, "dialog-privacy.png");
}

TEST_F(PopupShots, DISABLED_NoConnection) {
  h.Connectivity().SetConnected(false);
  ShowAndShoot([] { Popups().ShowNoConnectionPopup(); }, "dialog-no-connection.png");
}

TEST_F(PopupShots, DISABLED_NoGold) {
  ShowAndShoot([] { Popups().ShowNoGoldWarningPopup(); }, "dialog-no-gold.png");
}

TEST_F(PopupShots, DISABLED_RateUs) {
  Popups().ShowRateUsPopup([] {});
  // The no-thanks button stays hidden for about 3 s, so a wait of 3.8 s gets it into the picture
  // too.
  h.Seconds(3.8);
  // The rate button appears only after a star has been tapped.
  ASSERT_TRUE(Tap(Path("RateUsPopup", "Panel/RatingPanel/Stars/Star4")));
  h.Frames(2);
  Shoot("dialog-rate-us.png");
}

TEST_F(PopupShots, DISABLED_CarInfo) {
  Users().SetGold(3000);
  ShowAndShoot([] { Popups().ShowCarInfoPopup(7); }, "dialog-car-info.png");
}

TEST_F(PopupShots, DISABLED_FacebookAlert) {
  ShowAndShoot([] { Popups().ShowFacebookAlertPopup("token", "u-2", "pw", "Bo the Brave", 321); },
               "dialog-facebook-alert.png");
}

TEST_F(PopupShots, DISABLED_Friends) {
  h.Facebook().SetFriends({{"fb-2", "u-2", "Bo", 5000}, {"fb-3", "u-3", "Cy", 140}, {"fb-4", "u-4", "Di", 0}});
  Popups().ShowSocialPopup();
  Settle(0.5);
  ASSERT_TRUE(Tap(Path("SocialPopup", "Panel/NotConnectedPanel/ConnectButton")));
  // The fake keeps its answers until told to deliver them, so the login completes here and not on
  // the tap.
  h.Facebook().DeliverPending();
  h.Frames(1);
  std::string me = Users().GetUserId();
  // RespondSigned hashes this exact body with the salt "5" followed by the user id, so the salt
  // must be in the body.
  ASSERT_TRUE(
      RespondSigned(R"({"salt":"5","success":true,"userId":")" + me + R"(","password":"","nickname":"","trophy":0})"));
  h.Frames(1);
  // A second delivery hands over what was asked of Facebook after the first one; without it that
  // would stay pending.
  h.Facebook().DeliverPending();
  h.Frames(2);
  Shoot("dialog-friends.png");
}

TEST_F(PopupShots, DISABLED_OnlinePlay) {
  ShowAndShoot([] { Popups().ShowFindOpponentPopup(4); }, "dialog-online.png");
}

}  // namespace
}  // namespace orvane::test

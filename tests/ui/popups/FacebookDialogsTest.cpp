/*
 * Plays the Facebook sign-in from the settings and social dialogs through two separate answers:
 * the SDK's login, released by DeliverPending, and the backend's link reply, given by
 * RespondSigned. The user id in that reply picks the outcome: the player's own id links the
 * account, another id opens an alert that offers to adopt it, and a refusal signs the SDK out
 * again. Frames are stepped between the answers so the game can react before the next one is
 * given.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/FacebookController.h"
#include "support/fakes/FakeFacebook.h"
#include "ui/popups/FacebookAlertPopup.h"
#include "ui/popups/FriendListItem.h"
#include "ui/popups/PopupFixture.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/SocialPopup.h"

namespace orvane::test {
namespace {

class FacebookDialogs : public PopupFixture {
 protected:
  static FacebookController& Facebook() { return *ControllerManager::Instance->FacebookController; }
  // The password, nickname and trophies are fixed, and later tests look for exactly these values.
  // The id is pasted in without escaping, so it must hold no quotes or backslashes.
  std::string LinkAnswer(bool success, const std::string& userId) {
    return R"({"salt":"91","success":)" + std::string(success ? "true" : "false") + R"(,"userId":")" + userId +
           R"(","password":"other-secret","nickname":"Bo","trophy":321})";
  }
  // The reference is good only while this dialog lives; a test that closes it and opens settings
  // again must take the new one.
  SettingsPopup& OpenSettings() {
    Popups().ShowSettingsPopup();
    Settle();
    return *Open<SettingsPopup>();
  }
  // Signs in through the settings dialog's control up to the backend's answer.
  void ConnectFromSettings() {
    // An ASSERT in a helper ends the helper and not the test, so a caller runs on after a failure
    // here.
    ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/FbConnectButton")));
    h.Facebook().DeliverPending();
    h.Frames(1);
    // Stops with the link request still waiting, which lets the caller look at the busy dialog and
    // then choose the answer.
    ASSERT_EQ(h.Http().PendingCount(), 1u);
    EXPECT_NE(h.Http().Sent().back().Url.find("fb-connect"), std::string::npos);
  }
};

// Being signed in takes both the SDK session and the stored link. With the session alone the
// dialog must still offer to connect.
TEST_F(FacebookDialogs, SignedInWithTheSdkButNotLinkedCountsAsSignedOut) {
  h.Facebook().SetLoggedIn(true);
  EXPECT_FALSE(Facebook().IsLoggedIn());
  SettingsPopup& settings = OpenSettings();
  EXPECT_TRUE(settings.FbConnectButton->activeSelf());
  EXPECT_FALSE(settings.FbDisconnectButton->activeSelf());
}

TEST_F(FacebookDialogs, LinkingTheSameAccountClosesTheSettings) {
  SettingsPopup& settings = OpenSettings();
  ConnectFromSettings();
  // Until the backend answers, the dialog is locked and shows its loader, so a second tap cannot
  // start another sign-in.
  EXPECT_FALSE(settings.Group->interactable());
  EXPECT_TRUE(settings.Loader->activeSelf());
  ASSERT_TRUE(RespondSigned(LinkAnswer(true, Users().GetUserId())));
  h.Frames(1);
  EXPECT_TRUE(Users().GetIsFbLoggedIn());
  EXPECT_TRUE(Facebook().IsLoggedIn());
  EXPECT_EQ(Facebook().AccessTokenString, "fb-token");
  // The button is read before Settle, because the dialog closes after a successful link.
  EXPECT_TRUE(settings.FbDisconnectButton->activeSelf());
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_TRUE(h.InScene("GameplayScene"));

  // Signing out from a fresh settings dialog clears the link and the picture.
  Users().ProfilePicture = std::make_shared<platform::FacebookPictureResult>();
  // Any non-null picture will do here; it gives the sign-out something to clear.
  SettingsPopup& again = OpenSettings();
  ASSERT_TRUE(again.FbDisconnectButton->activeSelf());
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/FbDisconnectButton")));
  EXPECT_FALSE(Users().GetIsFbLoggedIn());
  EXPECT_EQ(Users().ProfilePicture, nullptr);
  EXPECT_EQ(h.Facebook().LogoutCount(), 1);
  EXPECT_TRUE(again.FbConnectButton->activeSelf());
}

TEST_F(FacebookDialogs, RefusalsLeaveThePlayerSignedOutAndTheDialogUsable) {
  SettingsPopup& settings = OpenSettings();
  // The backend refuses the link: the SDK is signed out again.
  ConnectFromSettings();
  ASSERT_TRUE(RespondSigned(LinkAnswer(false, "")));
  h.Frames(1);
  EXPECT_FALSE(Users().GetIsFbLoggedIn());
  EXPECT_FALSE(h.Facebook().IsLoggedIn());
  // The SDK had signed in before the backend refused, so it takes a logout to bring the two back
  // into step.
  EXPECT_EQ(h.Facebook().LogoutCount(), 1);
  EXPECT_TRUE(settings.Group->interactable());
  EXPECT_FALSE(settings.Loader->activeSelf());
  EXPECT_NE(Open<SettingsPopup>(), nullptr);

  // The player cancels the sign-in: nothing reaches the backend.
  h.Facebook().SetLoginSucceeds(false);
  // The same dialog is used for a second attempt, which works because the refusal unlocked it.
  const std::size_t sent = h.Http().Sent().size();
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/FbConnectButton")));
  h.Facebook().DeliverPending();
  h.Frames(1);
  EXPECT_EQ(h.Http().Sent().size(), sent);
  EXPECT_TRUE(settings.Group->interactable());
}

TEST_F(FacebookDialogs, AnotherAccountAsksFirstAndClosingKeepsTheRecord) {
  const std::string me = Users().GetUserId();
  OpenSettings();
  ConnectFromSettings();
  ASSERT_TRUE(RespondSigned(LinkAnswer(true, "other-player")));
  h.Frames(1);
  // The alert has to wait for the settings dialog to fade out before it appears, hence the extra
  // time.
  Settle(0.5);
  auto* alert = Open<FacebookAlertPopup>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->NicknameText->text(), "Bo");
  EXPECT_EQ(alert->TrophyText->text(), "321");
  ASSERT_TRUE(Tap(Path("FacebookAlertPopup", "Panel/CloseButton")));
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  // Closing the alert is a refusal: the local id stays and the SDK session is dropped, so no
  // half-made link remains.
  EXPECT_EQ(Users().GetUserId(), me);
  EXPECT_FALSE(h.Facebook().IsLoggedIn());
  EXPECT_FALSE(Users().GetIsFbLoggedIn());
}

TEST_F(FacebookDialogs, AdoptingTheOtherAccountRestartsWithIt) {
  // Given before the switch, so the check at the end can tell whether consent survives the change
  // of account.
  Users().SetIsGdprAccepted();
  OpenSettings();
  ConnectFromSettings();
  ASSERT_TRUE(RespondSigned(LinkAnswer(true, "other-player")));
  h.Frames(1);
  Settle(0.5);
  ASSERT_NE(Open<FacebookAlertPopup>(), nullptr);
  ASSERT_TRUE(Tap(Path("FacebookAlertPopup", "Panel/OkButton")));
  ASSERT_TRUE(h.RunUntil(
      [&] {
        // Polled while the game restarts, so the instance is tested for null before its user
        // controller is read.
        return h.InScene("GameplayScene") && ControllerManager::Instance != nullptr &&
               ControllerManager::Instance->UserController->IsUserRegistered();
      },
      10.0));
  // Fetched after the wait, so it belongs to the restarted game and not to the one that showed the
  // alert.
  UserController& users = *ControllerManager::Instance->UserController;
  EXPECT_EQ(users.GetUserId(), "other-player");
  EXPECT_EQ(users.GetPassword(), "other-secret");
  EXPECT_TRUE(users.GetIsFbLoggedIn());
  EXPECT_TRUE(users.IsGdprAccepted()) << "the consent goes along";
}

TEST_F(FacebookDialogs, SocialDialogShowsThePlayerAloneUntilConnected) {
  Popups().ShowSocialPopup();
  Settle();
  auto* social = Open<SocialPopup>();
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(social->NotConnectedPanel->activeSelf());
  EXPECT_FALSE(social->ConnectedPanel->activeSelf());
  FriendListItem& mine = *social->MyNotConnectedListItem;
  EXPECT_EQ(mine.OrderText->text(), "1.");
  // A player without a nickname is listed as "You".
  EXPECT_EQ(mine.NickNameText->text(), Users().GetNickname().empty() ? "You" : Users().GetNickname());
  EXPECT_EQ(mine.TrophyText->text(), std::to_string(Users().GetUserTrophy()));
  EXPECT_TRUE(mine.IsMe());
  EXPECT_TRUE(mine.Highlighter->activeSelf());
}

TEST_F(FacebookDialogs, SocialDialogListsFriendsByTrophiesWithPictures) {
  // Bo with 5000 trophies and Cy with 0 are placed so that the player's row falls between them,
  // which tests the sorting at both ends.
  h.Facebook().SetFriends({{"fb-2", "u-2", "Bo", 5000}, {"fb-3", "u-3", "Cy", 0}});
  // The first picture request fails; the dialog asks again a second later.
  h.Facebook().SetPictureResult(platform::FacebookPictureResult{"timeout", 0, 0, {}});
  Popups().ShowSocialPopup();
  Settle();
  ASSERT_TRUE(Tap(Path("SocialPopup", "Panel/NotConnectedPanel/ConnectButton")));
  auto* social = Open<SocialPopup>();
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(social->Preloader->activeSelf());
  h.Facebook().DeliverPending();
  h.Frames(1);
  ASSERT_TRUE(RespondSigned(LinkAnswer(true, Users().GetUserId())));
  h.Frames(1);
  EXPECT_FALSE(social->Preloader->activeSelf());
  EXPECT_TRUE(social->ConnectedPanel->activeSelf());
  // The first delivery answered the login; this one hands over what was asked for after linking:
  // the friends and the failing picture.
  h.Facebook().DeliverPending();
  h.Frames(1);
  ASSERT_EQ(social->Rows().size(), 3u);
  EXPECT_EQ(social->Rows()[0]->NickNameText->text(), "Bo");
  EXPECT_EQ(social->Rows()[0]->OrderText->text(), "1.");
  EXPECT_TRUE(social->Rows()[1]->IsMe());
  EXPECT_TRUE(social->Rows()[1]->Highlighter->activeSelf());
  EXPECT_FALSE(social->Rows()[0]->Highlighter->activeSelf());
  EXPECT_EQ(social->Rows()[2]->NickNameText->text(), "Cy");

  EXPECT_EQ(Users().ProfilePicture, nullptr);
  // An empty error text marks success, and 2 by 2 pixels of four bytes each make the 16 bytes.
  h.Facebook().SetPictureResult(platform::FacebookPictureResult{"", 2, 2, std::vector<std::uint8_t>(16, 255)});
  // Just over a second, so the repeated picture request has gone out before its answer is
  // delivered.
  h.Seconds(1.1);
  h.Facebook().DeliverPending();
  h.Frames(2);
  ASSERT_NE(Users().ProfilePicture, nullptr);
  EXPECT_TRUE(social->Rows()[1]->HasPicture());
  EXPECT_EQ(h.Facebook().PictureRequests().front(), "me/picture?height=100");

  ASSERT_TRUE(Tap(Path("SocialPopup", "Panel/ConnectedPanel/InviteButton")));
  ASSERT_EQ(h.Facebook().Invites().size(), 1u);
  EXPECT_EQ(h.Facebook().Invites()[0], "Come and Race with me!");
}

}  // namespace
}  // namespace orvane::test

/*
 * Opens individual dialogs and checks what their controls change outside them: the selected page,
 * stored settings, opened links, sent requests and the consent flag. Most tests share the popup
 * fixture, whose fakes record links, sounds and HTTP traffic instead of performing them. The usual
 * path is to show a dialog, let its animation settle, tap a control by its path and read the fake
 * or controller behind it. The consent test builds its own harness twice, since it has to outlive
 * a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "boot/ControllerManager.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/SettingsController.h"
#include "profile/UserController.h"
#include "services/AudioController.h"
#include "support/fakes/FakeAudioDevice.h"
#include "support/fakes/FakeConnectivity.h"
#include "support/fakes/FakeFacebook.h"
#include "support/fakes/FakeHttpTransport.h"
#include "support/fakes/FakeUrlOpener.h"
#include "ui/menus/MainMenuUI.h"
#include "ui/menus/MenuPage.h"
#include "ui/popups/GDPRPopup.h"
#include "ui/popups/NoConnectionPopup.h"
#include "ui/popups/NoGoldWarningPopup.h"
#include "ui/popups/PopupFixture.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/SuggestionPopup.h"

namespace orvane::test {
namespace {

using Dialogs = PopupFixture;

// The header depends on connectivity when the dialog is shown: connected blames the server,
// disconnected blames the network.
TEST_F(Dialogs, NoConnectionHeaderTellsTheCauseAndCloses) {
  Popups().ShowNoConnectionPopup();
  Settle();
  EXPECT_EQ(Open<NoConnectionPopup>()->HeaderText->text(), "Internal server error");
  h.Connectivity().SetConnected(false);
  Popups().ShowNoConnectionPopup();
  // The second dialog replaces an open one, so the wait has to cover a fade-out as well as a
  // fade-in.
  Settle(0.5);
  ASSERT_NE(Open<NoConnectionPopup>(), nullptr);
  EXPECT_EQ(Open<NoConnectionPopup>()->HeaderText->text(), "No internet connection");
  ASSERT_TRUE(Tap(Path("NoConnectionPopup", "Panel/OkButton")));
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_FALSE(DarkShown());
}

TEST_F(Dialogs, NoGoldStoreControlClosesAndBringsTheStorePage) {
  Popups().ShowNoGoldWarningPopup();
  Settle();
  ASSERT_TRUE(Tap(Path("NoGoldWarningPopup", "Panel/StoreButton")));
  // The longer wait covers the dialog closing and the page strip coming to rest, which StripX then
  // checks to be one page width along.
  Settle(0.7);
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_FALSE(DarkShown());
  EXPECT_EQ(Pages().SelectedPage(), MenuPage::StorePage);
  EXPECT_FLOAT_EQ(StripX(), PageWidth());

  // Closing it plainly leaves the page alone.
  Pages().OpenPage(MenuPage::MainPage);
  // The main page was selected again first; otherwise the store page left from the first half
  // would hide an unwanted page change.
  Popups().ShowNoGoldWarningPopup();
  Settle();
  ASSERT_TRUE(Tap(Path("NoGoldWarningPopup", "Panel/CloseButton")));
  Settle(0.7);
  EXPECT_EQ(Pages().SelectedPage(), MenuPage::MainPage);
}

TEST_F(Dialogs, SettingsAudioToggleFlipsAndStoresTheSwitch) {
  SettingsController& settings = *ControllerManager::Instance->SettingsController;
  ASSERT_FALSE(settings.IsAudioMuted());
  Popups().ShowSettingsPopup();
  Settle();
  auto* dialog = Open<SettingsPopup>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->DevButton->activeSelf());
  EXPECT_EQ(dialog->MuteImage->sprite(), dialog->UnMuteSprite);

  // The click comes a frame after the toggle, so it is heard only when sound was just switched on.
  const auto heardClicks = [this] {
    int heard = 0;
    for (const auto& shot : h.Audio().OneShots()) {
      // A clip played while the listener volume is zero is still recorded as a shot, so the volume
      // has to be checked to tell whether the player could hear it.
      if (shot.Clip == ControllerManager::Instance->AudioController->AudioOpen && shot.ListenerVolume > 0.0f) ++heard;
    }
    return heard;
  };
  // Drops the sounds recorded so far, such as any from opening the dialog, so the count starts at
  // the toggle.
  h.Audio().ClearOneShots();
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/AudioButton")));
  Settle(0.1);
  EXPECT_EQ(heardClicks(), 0) << "switching sound off is silent";
  EXPECT_TRUE(settings.IsAudioMuted());
  EXPECT_EQ(dialog->MuteImage->sprite(), dialog->MuteSprite);
  EXPECT_EQ(dialog->MuteText->text(), "SOUND OFF");
  EXPECT_GT(ClickEvents("audio"), 0);
  ASSERT_TRUE(h.Prefs().HasKey(SettingsController::SettingsKey));
  // The stored JSON is searched as raw text, so this also depends on it being written without a
  // space after the colon.
  EXPECT_NE(h.Prefs().GetString(SettingsController::SettingsKey).find("\"IsAudioMuted\":true"), std::string::npos);

  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/AudioButton")));
  Settle(0.1);
  // The shots are not cleared between the two taps, so a total of one also confirms that the first
  // tap stayed unheard.
  EXPECT_EQ(heardClicks(), 1) << "switching sound on clicks once";
  EXPECT_FALSE(settings.IsAudioMuted());
  EXPECT_EQ(dialog->MuteImage->sprite(), dialog->UnMuteSprite);
}

TEST_F(Dialogs, SettingsLeadsToSupportRatingAndPrivacy) {
  Popups().ShowSettingsPopup();
  Settle();
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/RateUsButton")));
  // The link is checked straight after the tap with no frames in between, so it must be opened
  // within the click itself.
  ASSERT_EQ(h.UrlOpener().Opened().size(), 1u);
  EXPECT_EQ(h.UrlOpener().Opened()[0], "market://details?id=com.tamsel.orvanedrive");
  EXPECT_GT(ClickEvents("rate_us"), 0);
  EXPECT_FALSE(h.Prefs().HasKey("IsGameRated")) << "the settings link does not count as a rating";
  EXPECT_NE(Open<SettingsPopup>(), nullptr) << "stays open";

  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/SupportButton")));
  Settle(0.5);
  EXPECT_NE(Open<SuggestionPopup>(), nullptr);
  EXPECT_GT(ClickEvents("support"), 0);
  EXPECT_TRUE(DarkShown());

  // The support form took the place of the settings dialog, so settings must be opened again
  // before its privacy control can be tapped.
  Popups().ShowSettingsPopup();
  Settle(0.5);
  ASSERT_TRUE(Tap(Path("SettingsPopup", "Panel/PrivacyButton")));
  Settle(0.5);
  EXPECT_NE(Open<GDPRPopup>(), nullptr);
}

// The send control needs a valid address and a message together. It is off for the empty form and
// for an address alone, turns on once the message is there, and goes off again when the address
// loses its top-level domain.
TEST_F(Dialogs, SupportFormSendsOnlyAValidAddressWithAMessage) {
  Popups().ShowSuggestionPopup();
  Settle();
  auto* form = Open<SuggestionPopup>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->SendButton->IsInteractable());
  form->EmailInputField->SetText("racer+orvane@example.com");
  EXPECT_FALSE(form->SendButton->IsInteractable()) << "no message yet";
  form->SuggestionInputField->SetText("The loop on level 12 is too hard");
  EXPECT_TRUE(form->SendButton->IsInteractable());
  form->EmailInputField->SetText("racer@example");
  EXPECT_FALSE(form->SendButton->IsInteractable());
  // Whatever the player types stays as typed: nothing turns it into another address.
  form->EmailInputField->SetText("ra..cer@@example.com");
  EXPECT_EQ(form->EmailInputField->text(), "ra..cer@@example.com");
  EXPECT_FALSE(form->SendButton->IsInteractable());

  // A send that gets past the disabled control still sends nothing.
  const std::size_t before = h.Http().Sent().size();
  // Calls the handler directly, which skips the disabled button, so the handler needs its own
  // check. The dialog closes although nothing is sent.
  form->OnSendButtonClicked();
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  EXPECT_EQ(h.Http().Sent().size(), before);

  Popups().ShowSuggestionPopup();
  Settle();
  // The first form was closed, so the pointer must be fetched again before its fields are used.
  form = Open<SuggestionPopup>();
  form->EmailInputField->SetText("racer+orvane@example.com");
  form->SuggestionInputField->SetText("The loop on level 12 is too hard");
  ASSERT_TRUE(Tap(Path("SuggestionPopup", "Panel/SendButton")));
  Settle();
  EXPECT_FALSE(Popups().IsPopupActive());
  ASSERT_EQ(h.Http().Sent().size(), before + 1);
  const platform::HttpRequest& ticket = h.Http().Sent().back();
  EXPECT_NE(ticket.Url.find("base/support-ticket"), std::string::npos);
  const auto body = nlohmann::json::parse(ticket.Body);
  EXPECT_EQ(body["email"], "racer+orvane@example.com");
  const UserController& users = Users();
  // The message comes first and the player details follow on a new line that begins with a space.
  // The comparison is exact, so a change in spacing or order fails here.
  const std::string expected = "The loop on level 12 is too hard\n UserId: " + users.GetUserId() +
                               ", Nickname: " + users.GetNickname() + ", OS: " + SuggestionPopup::OperatingSystem();
  EXPECT_EQ(body["content"], expected);
}

TEST_F(Dialogs, PrivacyLinksOpenTheConfiguredAddresses) {
  Popups().ShowGDPRPopup();
  Settle();
  ASSERT_TRUE(Tap(Path("GDPRPopup", "Panel/TermsButton")));
  ASSERT_TRUE(Tap(Path("GDPRPopup", "Panel/PrivacyPolicyButton")));
  ASSERT_EQ(h.UrlOpener().Opened().size(), 2u);
  EXPECT_EQ(h.UrlOpener().Opened()[0], "https://orvanedrive.example/terms");
  EXPECT_EQ(h.UrlOpener().Opened()[1], "https://orvanedrive.example/privacy");
  // Reading the terms or the policy must not count as accepting them.
  EXPECT_FALSE(Users().IsGdprAccepted());
}

// Two harnesses run one after the other on the same directory. The first accepts the consent and
// leaves its block, which destroys it, so the second can find the consent only in what was stored
// there.
TEST(PrivacyConsent, IsStoredAtOnceAndKeptAfterARestart) {
  const std::filesystem::path dir = MakeTempDir("orvane-gdpr");
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    // The canvas is awaited along with the scene, because the dialog is shown on it next.
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene") && h.Find("PopupCanvas") != nullptr; }, 5.0));
    h.Seconds(1.0);
    ControllerManager::Instance->PopupController->ShowGDPRPopup();
    h.Seconds(0.3);
    ASSERT_TRUE(h.Click("PopupCanvas/GDPRPopup/Panel/AcceptButton"));
    h.Seconds(0.3);
    EXPECT_FALSE(ControllerManager::Instance->PopupController->IsPopupActive());
    EXPECT_TRUE(ControllerManager::Instance->UserController->IsGdprAccepted());
  }
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    EXPECT_TRUE(ControllerManager::Instance->UserController->IsGdprAccepted());
  }
  // Removed after both blocks, when neither harness is using the directory any more.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane::test

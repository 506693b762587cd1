/*
 * Checks the menu around the race: its controls slide away when a race starts and return
 * afterwards, the garage overlay fades over it, and the labels and toggles follow the player
 * record and the settings. ExpectShown and ExpectHidden compare final positions exactly, so a test
 * has to let the slide finish before calling them. Where the moment in between matters, tests step
 * a few frames and look at the state halfway. The last tests enter a level by hand, which restarts
 * the game and replaces the controller hub.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/SettingsController.h"
#include "race/Car.h"
#include "ui/menus/EndGamePage.h"
#include "ui/menus/MenuFixture.h"

namespace orvane::test {
namespace {

using platform::Vector2;

class MainMenu : public MenuFixture {
 protected:
  // The option adds the developer level field, which BootMenu provides by registering a gameplay
  // scene whose menu is rebuilt with it.
  void SetUp() override { BootMenu(MainMenuOptions{true}); }

  float LevelX() { return X(&Menu().LevelText->rectTransform()); }
  float SoundX() { return X(&platform::RectTransform::Of(Menu().SoundButton->gameObject())); }
  float VibrationX() { return X(&platform::RectTransform::Of(Menu().VibrationButton->gameObject())); }

  // Sound and vibration share one x because they slide together; a difference between them would
  // fail here.
  void ExpectControlsAt(float garage, float gold, float level, float toggle) {
    EXPECT_NEAR(X(Menu().GarageButtonTransform), garage, 0.001f);
    EXPECT_NEAR(X(Menu().GoldParentTransform), gold, 0.001f);
    EXPECT_NEAR(LevelX(), level, 0.001f);
    EXPECT_NEAR(VibrationX(), toggle, 0.001f);
    EXPECT_NEAR(SoundX(), toggle, 0.001f);
  }
  void ExpectShown() {
    EXPECT_TRUE(Menu().MenuUICanvas->enabled());
    EXPECT_TRUE(Menu().TapToPlayParent->activeSelf());
    ExpectControlsAt(MenuUI::GarageButtonShownX, MenuUI::GoldShownX, MenuUI::LevelShownX, MenuUI::ToggleShownX);
  }
  void ExpectHidden() {
    EXPECT_FALSE(Menu().MenuUICanvas->enabled());
    EXPECT_FALSE(Menu().TapToPlayParent->activeSelf());
    ExpectControlsAt(MenuUI::GarageButtonHiddenX, MenuUI::GoldHiddenX, MenuUI::LevelHiddenX, MenuUI::ToggleHiddenX);
  }

  // Text, key press and key release each get their own frame, so the focused field sees the text
  // before the Return that submits it.
  void TypeLevel(const std::string& text) {
    ASSERT_TRUE(Click(MainMenuBuilder::LevelFieldPath));
    ASSERT_TRUE(Menu().InputField->isFocused());
    platform::Input& input = h.runtime().Get<platform::Input>();
    input.AddText(text);
    h.Frames(1);
    input.SetKey(platform::KeyCode::Return, true);
    h.Frames(1);
    input.SetKey(platform::KeyCode::Return, false);
    h.Frames(1);
  }
};

TEST_F(MainMenu, StartsShownWithThePlayersGoldAndLevel) {
  ExpectShown();
  EXPECT_EQ(Menu().GoldText->text(), "50");
  EXPECT_EQ(Menu().LevelText->text(), "LEVEL 1");
  EXPECT_FALSE(Menu().IsGaragePageOpen());
  EXPECT_TRUE(Menu().LevelChangeContainer->activeSelf());
}

TEST_F(MainMenu, TapToPlaySlidesTheControlsAwayAndStartsTheRace) {
  ASSERT_TRUE(Click(MainMenuBuilder::TapToPlayButtonPath));
  EXPECT_TRUE(Flow().IsLevelStarted());
  // The overlay goes at once; the canvas stays up while the controls slide.
  EXPECT_FALSE(Menu().TapToPlayParent->activeSelf());
  EXPECT_FALSE(Menu().LevelChangeContainer->activeSelf());
  EXPECT_TRUE(Menu().MenuUICanvas->enabled());
  // Right after the tap the button must still be on its way, to the right of its hidden position.
  // This tells a slide from a jump, and 0.25 s later the slide has to be over.
  EXPECT_GT(X(Menu().GarageButtonTransform), MenuUI::GarageButtonHiddenX);
  h.Seconds(0.25);
  ExpectHidden();

  Menu().EnableMenu();
  EXPECT_TRUE(Menu().MenuUICanvas->enabled());
  EXPECT_TRUE(Menu().TapToPlayParent->activeSelf());
  h.Seconds(0.25);
  ExpectShown();
  // The developer field stays away until the next scene.
  EXPECT_FALSE(Menu().LevelChangeContainer->activeSelf());
}

TEST_F(MainMenu, EnableMenuDuringTheSlideOutLeavesTheMenuShown) {
  ASSERT_TRUE(Click(MainMenuBuilder::TapToPlayButtonPath));
  // Three frames are 0.05 s, well inside the slide out. The 0.5 s wait that follows is longer than
  // that slide, so a leftover hide step would have run by then and switched the canvas off.
  h.Frames(3);
  Menu().EnableMenu();
  h.Seconds(0.5);
  ExpectShown();
}

TEST_F(MainMenu, TapToPlayWithTheGarageOverlayOpenDoesNothing) {
  ASSERT_TRUE(Click(MainMenuBuilder::GarageButtonPath));
  h.Seconds(0.3);
  ASSERT_TRUE(Menu().IsGaragePageOpen());

  // The overlay covers the control, and the menu ignores the tap even when it gets through.
  EXPECT_FALSE(Click(MainMenuBuilder::TapToPlayButtonPath));
  // Calling the handler directly gets past the covering overlay and tests the menu's own check for
  // an open garage.
  Menu().OnTapToPlayClicked();
  h.Seconds(0.3);
  EXPECT_FALSE(Flow().IsLevelStarted());
  ExpectShown();
  EXPECT_TRUE(Menu().LevelChangeContainer->activeSelf());

  ASSERT_TRUE(Click(MainMenuBuilder::GarageCloseButtonPath));
  h.Seconds(0.3);
  ASSERT_FALSE(Menu().IsGaragePageOpen());
  ASSERT_TRUE(Click(MainMenuBuilder::TapToPlayButtonPath));
  h.Seconds(0.25);
  EXPECT_TRUE(Flow().IsLevelStarted());
  ExpectHidden();
}

TEST_F(MainMenu, GarageOverlayFadesInAndOut) {
  platform::CanvasGroup& group = *Menu().GaragePageCanvasGroup;
  EXPECT_FALSE(Menu().GaragePageCanvas->enabled());
  ASSERT_TRUE(Click(MainMenuBuilder::GarageButtonPath));
  EXPECT_TRUE(Menu().GaragePageCanvas->enabled());
  EXPECT_TRUE(group.interactable());
  // Page drags are off while the overlay is up, so a finger moving over its cars cannot pull the
  // strip beneath it.
  EXPECT_TRUE(Pages().IsDragDisabled());
  h.Frames(3);
  EXPECT_GT(group.alpha(), 0.0f);
  EXPECT_LT(group.alpha(), 1.0f);
  h.Seconds(0.25);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  // Its cars can be tapped.
  EXPECT_TRUE(ui.CanTap(std::string(MainMenuBuilder::GarageOverlayCarsPath) + "0"));

  ASSERT_TRUE(Click(MainMenuBuilder::GarageCloseButtonPath));
  // Input is cut as soon as closing starts, but the canvas stays enabled until the fade ends;
  // disabling it now would make the overlay vanish at once.
  EXPECT_FALSE(group.interactable());
  EXPECT_TRUE(Menu().GaragePageCanvas->enabled());
  h.Seconds(0.25);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  EXPECT_FALSE(Menu().GaragePageCanvas->enabled());
  EXPECT_FALSE(Pages().IsDragDisabled());
}

TEST_F(MainMenu, TogglesFlipTheStoredSettingsAndTheirPictures) {
  SettingsController& settings = *ControllerManager::Instance->SettingsController;
  // The starting values are read instead of assumed, so the test checks flips and holds whatever
  // the stored settings are.
  const bool audio = settings.IsAudioMuted();
  const bool vibrate = settings.IsVibrateMuted();
  EXPECT_EQ(Menu().SoundOffIcon->activeSelf(), audio);
  EXPECT_EQ(Menu().VibrationOffIcon->activeSelf(), vibrate);

  ASSERT_TRUE(Click(MainMenuBuilder::SoundButtonPath));
  EXPECT_EQ(settings.IsAudioMuted(), !audio);
  EXPECT_EQ(settings.IsVibrateMuted(), vibrate);
  EXPECT_EQ(Menu().SoundOffIcon->activeSelf(), !audio);
  EXPECT_EQ(Menu().SoundOnIcon->activeSelf(), audio);

  ASSERT_TRUE(Click(MainMenuBuilder::VibrationButtonPath));
  EXPECT_EQ(settings.IsVibrateMuted(), !vibrate);
  EXPECT_EQ(Menu().VibrationOffIcon->activeSelf(), !vibrate);

  ASSERT_TRUE(Click(MainMenuBuilder::SoundButtonPath));
  EXPECT_EQ(settings.IsAudioMuted(), audio);
  EXPECT_EQ(Menu().SoundOnIcon->activeSelf(), !audio);
}

TEST_F(MainMenu, GoldAndLevelLabelsFollowThePlayerRecord) {
  // The label shows plain digits without grouping, and the next value shows that a negative amount
  // keeps its sign.
  Users().SetGold(1234567);
  EXPECT_EQ(Menu().GoldText->text(), "1234567");
  Users().SetGold(-20);
  EXPECT_EQ(Menu().GoldText->text(), "-20");
  Users().SetLevel(42);
  EXPECT_EQ(Menu().LevelText->text(), "LEVEL 42");
}

TEST_F(MainMenu, AfterALevelTheMenuComesBackWithTheNewGold) {
  ASSERT_TRUE(Click(MainMenuBuilder::TapToPlayButtonPath));
  h.Frames(3);
  // Blowing up the car ends the level without driving it, and the end page opens some time later.
  Flow().PlayerCar()->ExplodeCar();
  EndGamePage& endPage = *Flow().EndGamePage;
  ASSERT_TRUE(h.RunUntil([&] { return endPage.IsOpen(); }, 5.0));
  // The reward lands while the end page is up.
  Users().SetGold(Users().GetGold() + 137);
  endPage.OnNextButtonClicked();
  // The canvas comes on before the controls have slid back, so the gold text is checked at once
  // and the positions only after a further 0.25 s.
  ASSERT_TRUE(h.RunUntil([&] { return Menu().MenuUICanvas->enabled(); }, 5.0));
  EXPECT_EQ(Menu().GoldText->text(), std::to_string(Users().GetGold()));
  h.Seconds(0.25);
  ExpectShown();
  EXPECT_FALSE(Flow().IsLevelStarted());
}

TEST_F(MainMenu, DeveloperLevelEntryJumpsToTheLevelAndRestarts) {
  // The old hub is kept only to compare addresses. It may be gone after the restart, so it must
  // not be dereferenced.
  ControllerManager* hub = ControllerManager::Instance;
  TypeLevel("12");
  EXPECT_EQ(Users().GetLevel(), 12);
  // The game restarts from the starter scene with a new hub.
  ASSERT_TRUE(
      h.RunUntil([&] { return ControllerManager::Instance != nullptr && ControllerManager::Instance != hub; }, 5.0));
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene(GameplaySceneName) && FindMenu() != nullptr; }, 10.0));
  h.Frames(2);
  // Users() looks up the current hub on each call, so this reads the new controller and shows that
  // the level survived the restart.
  EXPECT_EQ(Users().GetLevel(), 12);
  EXPECT_EQ(Menu().LevelText->text(), "LEVEL 12");
  bool logged = false;
  for (const std::string& line : h.LogLines()) logged = logged || line.find("OnLevelChanged: 12") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(MainMenu, DeveloperLevelEntryIgnoresWhatIsNotALevel) {
  // Lifting the field's own limits on characters and length lets the bad text reach the handler,
  // whose checks are the ones under test.
  Menu().InputField->SetContentType(platform::InputContentType::Standard);
  Menu().InputField->SetCharacterLimit(0);
  ControllerManager* hub = ControllerManager::Instance;
  // These are empty text, letters, digits with a tail, zero, a negative number and one beyond the
  // 32-bit maximum of 2147483647. An unchanged hub shows that none of them restarted the game.
  for (const char* text : {"", "abc", "12abc", "0", "-3", "99999999999"}) {
    SCOPED_TRACE(text);
    Menu().InputField->SetText(text);
    Menu().OnLevelChanged();
    h.Frames(2);
    EXPECT_EQ(ControllerManager::Instance, hub);
    EXPECT_EQ(Users().GetLevel(), 1);
  }
}

}  // namespace
}  // namespace orvane::test

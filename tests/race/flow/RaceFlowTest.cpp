/*
 * Drives whole races through a booted session and checks what the flow makes of them: levels
 * raised or kept, tracks loaded and removed, colours, fog, touches, the rating prompt, car changes
 * and the development mode. The usual path is boot, tap to play, win or fail, end page, then the
 * next load, and helpers such as PlayAndWin and PlayAndFail run through a race in one call.
 * Outcomes are read from the flow, the level and user controllers and the fake analytics. Pickup
 * handlers and ControllerManager's Instance are static, so they are reached without going through
 * the session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "platform/core/Input.h"
#include "platform/io/PreferenceStore.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RateUsPopup.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiQuery.h"
#include "race/CameraController.h"
#include "race/ColorController.h"
#include "race/Gold.h"
#include "platform/device/AnalyticsDependencyStatus.h"
#include "profile/UserController.h"
#include "race/GameplayUI.h"
#include "race/InputController.h"
#include "race/Key.h"
#include "race/Level.h"
#include "race/flow/FlowSession.h"
#include "support/fakes/FakeAnalyticsSink.h"

namespace orvane {
namespace {

using platform::Color;
using platform::Material;
using test::FlowSession;

TEST(RaceFlow, AWonRaceCountsPickupsRaisesTheLevelAndLoadsTheNextTrack) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  EXPECT_FALSE(s.Flow().IsLevelStarted());
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 1);
  const float startX = s.CarPosition().x;
  s.h.Seconds(1.0);
  EXPECT_NEAR(s.CarPosition().x, startX, 0.01f) << "the car waits for tap-to-play";

  ASSERT_TRUE(s.TapToPlay());
  ASSERT_TRUE(s.DriveToEndPage());
  EXPECT_TRUE(s.Flow().IsLevelPassed());
  EXPECT_EQ(s.Flow().TotalGoldPicked(), 3);  // the three coins on the road of level 1
  // The player's level is already raised while the end page is open; the track that goes with it
  // is checked only after Continue.
  EXPECT_EQ(s.Users().GetLevel(), 2);
  EXPECT_TRUE(s.Flow().IsLevelStarted()) << "touches still reach the car until the page is left";

  ASSERT_TRUE(s.Continue());
  EXPECT_FALSE(s.Flow().IsLevelPassed());
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 2);
  ASSERT_NE(s.Flow().CurrentLevel(), nullptr);
  EXPECT_EQ(s.Flow().CurrentLevel()->Id, 2);
  EXPECT_TRUE(s.h.Find("MenuCanvas/TapToPlay")->activeSelf());
  // The position is stored and later compared exactly, so even a slight drift or fall during the
  // wait would fail.
  const platform::Vector2 waiting = s.CarPosition();
  EXPECT_EQ(waiting.x, 0.0f) << "the car waits at its start point";
  s.h.Seconds(1.0);
  EXPECT_EQ(s.CarPosition(), waiting) << "frozen there until the next tap";

  // The key of level 2 counts; keys are counted for the whole scene.
  ASSERT_TRUE(s.PlayAndWin());
  EXPECT_EQ(s.Flow().TotalKeysPicked(), 1);
  EXPECT_EQ(s.Users().GetLevel(), 3);
}

TEST(RaceFlow, AFailedRaceKeepsTheLevelAndTheNextTapStartsItAgain) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(2));
  ASSERT_TRUE(s.PlayAndFail());
  // After a loss the same number is loaded again, and the win that follows raises the level by
  // one, just as a first attempt would.
  EXPECT_FALSE(s.Flow().IsWinLastLevel());
  EXPECT_EQ(s.Users().GetLevel(), 2);
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 2);
  ASSERT_TRUE(s.PlayAndWin());
  EXPECT_EQ(s.Users().GetLevel(), 3);
}

TEST(RaceFlow, TheEndPageOpensOneSecondAfterTheFinish) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  s.h.Touch(true);
  ASSERT_TRUE(s.h.RunUntil([&] { return s.PlayerCar().IsFinished(); }, 20.0));
  // Both readings come from the game clock. The end is seen only at frame steps, hence the
  // allowance of 0.1 seconds above the one-second wait.
  const double finished = s.h.runtime().time().timeAsDouble();
  ASSERT_TRUE(s.h.RunUntil([&] { return s.EndPage().IsOpen(); }, 3.0));
  const double waited = s.h.runtime().time().timeAsDouble() - finished;
  EXPECT_GE(waited, 1.0);
  EXPECT_LT(waited, 1.1);
  EXPECT_FALSE(s.Flow().IsTapToPlayClicked()) << "cleared when the end sequence starts";
}

TEST(RaceFlow, ColoursChangeOnTheFirstLoadAndAfterWinsOnly) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ColorController& colors = *s.Levels().ColorController;
  auto& render = s.h.runtime().Get<platform::RenderSettings>();
  EXPECT_TRUE(render.fog());
  EXPECT_EQ(render.fogMode(), platform::FogMode::ExponentialSquared);
  const std::size_t groups = colors.ColorGroupsAb.size();
  // With a single group, moving on to the next one and changing nothing would look the same.
  ASSERT_GE(groups, 3u);

  // Counts the wins so far; check captures it by reference and takes it modulo the group count.
  // With three groups the third win gives 3 % 3 = 0, the first group again.
  std::size_t applied = 0;
  auto check = [&](const char* when) {
    const ColorGroup& g = colors.ColorGroupsAb[applied % groups];
    EXPECT_EQ(colors.RoadMaterial->GetColor(Material::ColorProperty), g.roadColor) << when;
    EXPECT_EQ(colors.RoadMaterial->GetColor(Material::EmissionProperty), g.roadEmission) << when;
    EXPECT_EQ(colors.SkyboxMaterial->GetTexture(Material::MainTextureProperty), g.gradientSprite.name) << when;
    EXPECT_EQ(render.fogColor(), g.planeColor) << when;
  };
  check("first load applies group 1");
  ASSERT_TRUE(s.PlayAndFail());
  check("a failure applies nothing");
  for (std::size_t win = 1; win <= groups; ++win) {
    ASSERT_TRUE(s.PlayAndWin());
    applied = win;
    check("each win applies the next group, wrapping to the first");
  }
  // A second failure, now after a full round of wins, shows that losing leaves the colours alone
  // at this point too.
  ASSERT_TRUE(s.PlayAndFail());
  check("a failure applies nothing");
}

TEST(RaceFlow, FogDensityFollowsThePlayersFogSegment) {
  struct Case {
    int status;
    float density;
  };
  // Statuses -1 and 0 share the density 0.04 and only 1 gives 0.045. The status is set in prepare,
  // because the density is read as soon as the boot is done.
  for (const Case& c : {Case{-1, 0.04f}, Case{0, 0.04f}, Case{1, 0.045f}}) {
    SCOPED_TRACE(c.status);
    FlowSession s;
    ASSERT_TRUE(s.BootAt(1, {.prepare = [&](UserController& user) { user.SetFogDensityAbStatus(c.status); }}));
    EXPECT_FLOAT_EQ(s.h.runtime().Get<platform::RenderSettings>().fogDensity(), c.density);
  }
}

TEST(RaceFlow, ATouchThatBeganBeforeTheRaceDoesNotDriveTheNextOneDoes) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  // The order matters: this touch has to begin before the race starts and stay down across the
  // start, or the test would show nothing about old touches.
  s.h.Touch(true);  // a finger already down in the menu
  s.h.Frames(2);
  platform::UiQuery ui(s.h.runtime(), [&] { s.h.Frames(1); });
  ASSERT_TRUE(ui.Click(test::TapToPlayPath, 1));  // another finger taps to play
  ASSERT_TRUE(s.Flow().IsLevelStarted());
  s.h.Seconds(1.0);
  EXPECT_FALSE(s.PlayerCar().IsPressing());
  EXPECT_LT(s.CarPosition().x, 0.2f);

  // Lifting the finger and waiting two frames makes the next press a new touch that begins within
  // the race, and that one has to drive.
  s.h.Touch(false);
  s.h.Frames(2);
  s.h.Touch(true);
  s.h.Frames(2);
  EXPECT_TRUE(s.PlayerCar().IsPressing());
  s.h.Seconds(1.0);
  EXPECT_GT(s.CarPosition().x, 1.0f);
  s.h.Touch(false);
  s.h.Frames(2);
  EXPECT_FALSE(s.PlayerCar().IsPressing());
}

// A held mouse leaving the window (or a focus loss) used to leave the car driving itself.
TEST(RaceFlow, ACancelledTouchStopsDriving) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  s.h.Touch(true);
  s.h.Frames(2);
  ASSERT_TRUE(s.PlayerCar().IsPressing());
  // The finger is never lifted here, so only the cancellation can end the press.
  s.h.runtime().Get<platform::Input>().CancelPointers();
  s.h.Frames(2);
  EXPECT_FALSE(s.PlayerCar().IsPressing());
  EXPECT_FALSE(s.PlayerCar().IsAccelerating());
}

TEST(RaceFlow, ARepeatedTapToPlayIsIgnoredAndTheRaceEndsOnce) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  // A second tap that restarted the race would store a later time, as ten frames pass in between.
  const float started = s.Flow().StartTime();
  s.h.Frames(10);
  s.Flow().OnTapToPlayClicked();
  EXPECT_EQ(s.Flow().StartTime(), started);
  ASSERT_TRUE(s.DriveToEndPage());
  ASSERT_TRUE(s.Continue());
  // Three seconds outlast the one-second delay of the end page, so a second race end would show as
  // an open page and a level of 3.
  s.h.Seconds(3.0);
  EXPECT_FALSE(s.EndPage().IsOpen());
  EXPECT_EQ(s.Users().GetLevel(), 2);
}

TEST(RaceFlow, BeyondTheLastLevelEveryLoadDrawsARandomTrack) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(LevelController::MAX_LEVEL));
  // The last level is still played under its own number; only the win, which takes the player to
  // 123, leads past the tracks there are.
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 122);
  ASSERT_TRUE(s.PlayAndWin());
  EXPECT_EQ(s.Users().GetLevel(), 123);
  // One draw after the win and eight after failures make nine. They may repeat, so the last check
  // asks only for two different numbers among them.
  std::vector<int> drawn = {s.Levels().LoadedLevelNumber()};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(s.PlayAndFail());
    EXPECT_EQ(s.Users().GetLevel(), 123) << "a failure keeps the player's number";
    drawn.push_back(s.Levels().LoadedLevelNumber());
  }
  for (int number : drawn) {
    EXPECT_GE(number, LevelController::RandomLevelMin);
    EXPECT_LE(number, LevelController::MAX_LEVEL);
  }
  EXPECT_GT(std::set<int>(drawn.begin(), drawn.end()).size(), 1u) << "a fresh draw at every load";
}

TEST(RaceFlow, TheRatingCheckGetsTheLevelJustPlayedMinusOneAndTheOutcome) {
  // The levels sit around the boundary: 8 won is passed as 7 and prompts, while 7 won is passed as
  // 6 and does not, though it would if the level went in without the subtraction. Level 8 lost
  // shows that the outcome counts as well.
  struct Case {
    int level;
    bool win;
    bool prompted;
  };
  // The prompt answers yes only for a win passed as 7, 15 or 22 (levels 8, 16 and 23 won).
  for (const Case& c : {Case{8, true, true}, Case{8, false, false}, Case{9, true, false}, Case{7, true, false},
                        Case{16, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.win ? " won" : " lost"));
    FlowSession s;
    ASSERT_TRUE(s.BootAt(c.level));
    ASSERT_TRUE(s.TapToPlay());
    PopupController& popups = *ControllerManager::Instance->PopupController;
    // The cast gives null both when no popup is active and when the active one is of another kind.
    auto prompt = [&] { return dynamic_cast<RateUsPopup*>(popups.ActivePopup()); };
    // Waits for whichever comes first, since the prompt holds the end page back and waiting for
    // the page alone would time out.
    auto endOrPrompt = [&] { return s.EndPage().IsOpen() || prompt() != nullptr; };
    if (c.win) {
      s.h.Touch(true);
      ASSERT_TRUE(s.h.RunUntil(endOrPrompt, 20.0));
      s.h.Touch(false);
    } else {
      s.h.Frames(3);
      s.PlayerCar().ExplodeCar();
      ASSERT_TRUE(s.h.RunUntil(endOrPrompt, 5.0));
    }
    EXPECT_EQ(prompt() != nullptr, c.prompted);
    if (prompt() != nullptr) {
      // The end page waits for the prompt; declining it lets the page come.
      EXPECT_FALSE(s.EndPage().IsOpen());
      // Showing the prompt does not set this flag yet; it is expected to be set once the prompt
      // has been declined, as checked after this block.
      EXPECT_FALSE(s.Users().IsRateUsRequestedCurrentSession);
      platform::UiQuery query(s.h.runtime(), [&] { s.h.Frames(1); });
      ASSERT_TRUE(s.h.RunUntil([&] { return query.CanTap("PopupCanvas/RateUsPopup/Panel/RatingPanel/NoThanksButton"); },
                               5.0));
      query.Click("PopupCanvas/RateUsPopup/Panel/RatingPanel/NoThanksButton");
      ASSERT_TRUE(s.h.RunUntil([&] { return s.EndPage().IsOpen(); }, 5.0));
      // Declining must not be stored as a rating.
      EXPECT_FALSE(s.h.Prefs().HasKey("IsGameRated"));
    }
    EXPECT_EQ(s.Users().IsRateUsRequestedCurrentSession, c.prompted);
    EXPECT_EQ(s.Users().GetLevel(), c.win ? c.level + 1 : c.level);
  }
}

TEST(RaceFlow, ChangingTheCarInTheMenuThenWinningRaisesTheLevelOnce) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  // Kept only to compare addresses; it must not be dereferenced once the car has been replaced.
  Car* oldCar = &s.PlayerCar();
  s.Users().SetSelectedCarId(3);
  s.h.Frames(2);
  Car& car = s.PlayerCar();
  ASSERT_NE(&car, oldCar);
  EXPECT_EQ(car.CarId, 3);
  EXPECT_EQ(s.h.runtime().FindObjectsOfType<Car>().size(), 1u);
  EXPECT_FALSE(s.Flow().IsChangingCar());
  // Camera and input each hold the car they work on, so both have to be moved to the new one, or
  // the view and the touches would stay with the old.
  EXPECT_EQ(s.Flow().CameraController->Target(), &car);
  EXPECT_TRUE(s.Flow().CameraController->IsFollowing());
  EXPECT_EQ(s.Flow().InputController->car(), &car);

  ASSERT_TRUE(s.TapToPlay());
  ASSERT_TRUE(s.DriveToEndPage());
  EXPECT_EQ(s.Users().GetLevel(), 2);
  ASSERT_TRUE(s.Continue());
  // If the change of car left the race end hooked up twice, this wait would bring a second end
  // page and a level of 3.
  s.h.Seconds(3.0);
  EXPECT_FALSE(s.EndPage().IsOpen()) << "the race ended once";
  EXPECT_EQ(s.Users().GetLevel(), 2);
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 2);
}

TEST(RaceFlow, DevelopmentModeRacesAtOnceAndOnlyPutsTheCarBack) {
  FlowSession s;
  GameplaySceneOptions dev = s.Options();
  dev.development = true;
  dev.developmentCarId = 2;
  dev.developmentLevel = 1;
  // The saved level 5 differs on purpose from the development level 1, so the checks can tell
  // which is played and that the saved one is left unchanged.
  ASSERT_TRUE(s.BootAt(5, {.gameplayScene = GameplaySceneBuilder(dev)}));
  EXPECT_TRUE(s.Flow().IsLevelStarted());
  EXPECT_EQ(s.PlayerCar().CarId, 2);
  ASSERT_NE(s.Flow().CurrentLevel(), nullptr);
  EXPECT_EQ(s.Flow().CurrentLevel()->Id, 1) << "the level placed in the scene";
  EXPECT_EQ(s.Flow().EndGamePage, nullptr);
  EXPECT_EQ(s.h.Find("MenuCanvas"), nullptr);

  s.h.Touch(true);
  ASSERT_TRUE(s.h.RunUntil([&] { return s.PlayerCar().IsFinished(); }, 20.0));
  s.h.Frames(1);
  EXPECT_LT(s.CarPosition().x, 1.0f) << "back at the start";
  EXPECT_TRUE(s.PlayerCar().IsFinished()) << "the development respawn keeps the finished flag";
  // Longer than the end page's usual delay, with the finger still down, so an end sequence started
  // by the finish would have shown itself by now.
  s.h.Seconds(3.0);
  s.h.Touch(false);
  EXPECT_TRUE(s.Flow().IsLevelStarted());

  s.PlayerCar().ExplodeCar();
  s.h.Frames(2);
  EXPECT_LT(s.CarPosition().x, 1.0f);
  s.h.Seconds(2.0);
  EXPECT_TRUE(s.Flow().IsLevelStarted());
  EXPECT_EQ(s.Users().GetLevel(), 5) << "no end page raised anything";
}

// A broken level used to play a flat stand-in track that paid gold and reported a win.
TEST(RaceFlow, ALevelThatCannotLoadIsShownLoggedAndSkippedNeverPaidOrWon) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
  };
  // Level text cut off after 60 characters, so the file exists but cannot be read as a complete
  // level.
  const std::string truncated = test::FlatLevel(50).substr(0, 60);
  const Case cases[] = {{"truncated", truncated}, {"missing", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowSession s;
    // Removed in both cases, so that the missing case has no file at all and the truncated one is
    // written afresh.
    std::filesystem::remove(s.LevelsDir() / "Level50.json");
    if (!c.text.empty()) std::ofstream(s.LevelsDir() / "Level50.json") << c.text;
    int goldBefore = 0;
    // The gold is read in prepare, before the level loads, so any payment made during the failed
    // load would show as a difference.
    ASSERT_TRUE(s.BootAt(50, {.prepare = [&](UserController& users) {
                                goldBefore = users.GetGold();
                                s.h.Analytics().CompleteDependencyCheck(platform::AnalyticsDependencyStatus::Available);
                              }}));
    EXPECT_TRUE(s.Logged("Levels/Level50 could not be loaded"));
    EXPECT_EQ(s.Levels().LoadedLevelNumber(), 51) << "the next level is played";
    ASSERT_NE(s.Flow().CurrentLevel(), nullptr);
    EXPECT_EQ(s.Flow().CurrentLevel()->Id, 51);
    EXPECT_EQ(s.Users().GetLevel(), 51);
    EXPECT_EQ(s.Users().GetGold(), goldBefore) << "nothing is paid";

    const platform::GameObject* notice = s.h.Find("GameplayCanvas/NoticeText");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    bool crashReported = false;
    for (const std::string& line : s.h.Analytics().CrashLines()) {
      crashReported = crashReported || line.find("LevelLoadFailed: Levels/Level50") != std::string::npos;
    }
    EXPECT_TRUE(crashReported);
    // Gives a late report of a race result time to arrive before the events are searched.
    s.h.Seconds(1.0);
    for (const auto& event : s.h.Analytics().Events()) {
      for (const auto& parameter : event.Parameters) {
        EXPECT_NE(parameter.Name, "level_success") << "no race ended, so none is reported";
      }
    }
    s.h.Seconds(GameplayUI::NoticeSeconds + 0.5);
    EXPECT_FALSE(notice->activeSelf()) << "the notice is short";
  }
}

TEST(RaceFlow, TheGamesOwnLevelResourcesLoad) {
  FlowSession s;
  // Uses the game's own scene builder in place of the session's, so that level 7 comes from the
  // shipped resources.
  ASSERT_TRUE(s.BootAt(7, {.gameplayScene = &BuildGameplayScene}));
  EXPECT_EQ(s.Levels().LoadedLevelNumber(), 7);
  ASSERT_NE(s.Flow().CurrentLevel(), nullptr);
  EXPECT_EQ(s.Flow().CurrentLevel()->Id, 7);
  EXPECT_FALSE(s.Logged("could not be loaded")) << "Levels/Level7 is shipped";
  ASSERT_NE(s.Flow().CurrentLevel()->FinishLine, nullptr);
}

TEST(RaceFlow, ThePreviousLevelIsHiddenAtOnceAndDestroyedFourSecondsLater) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  platform::GameObject* first = s.Levels().LoadedLevel();
  ASSERT_NE(first, nullptr);
  // The plain pointer dangles once the object is destroyed, whereas the reference can still be
  // asked whether it is alive. That is why it is checked before the pointer is used below.
  auto ref = first->Ref();
  ASSERT_TRUE(s.PlayAndFail());
  ASSERT_TRUE(ref.IsAlive());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_NE(s.Levels().LoadedLevel(), first);
  // 3.8 seconds and then 0.3 more make 4.1, so the two checks lie on either side of the
  // four-second mark.
  s.h.Seconds(3.8);
  EXPECT_TRUE(ref.IsAlive());
  s.h.Seconds(0.3);
  EXPECT_FALSE(ref.IsAlive());
}

TEST(RaceFlow, LeavingTheSceneRemovesThePickupHandlers) {
  // The handler lists are static and outlive a session, so the counts are compared with what was
  // there before and not with zero.
  const std::size_t gold = Gold::OnGoldPicked.Count();
  const std::size_t keys = Key::OnKeyPicked.Count();
  {
    FlowSession s;
    ASSERT_TRUE(s.BootAt(1));
    EXPECT_EQ(Gold::OnGoldPicked.Count(), gold + 1);
    EXPECT_EQ(Key::OnKeyPicked.Count(), keys + 1);
    ControllerManager::Instance->RestartGame();
    ASSERT_TRUE(s.h.RunUntil([&] { return s.h.InScene("StarterScene"); }, 2.0));
    // Read in the starter scene, between leaving the race and loading it again; the later count of
    // one more shows that the reload adds a single handler.
    EXPECT_EQ(Gold::OnGoldPicked.Count(), gold);
    ASSERT_TRUE(s.h.RunUntil([&] { return s.h.InScene(GameplaySceneName) && s.FindFlow() != nullptr; }, 5.0));
    s.h.Frames(1);
    EXPECT_EQ(Gold::OnGoldPicked.Count(), gold + 1);
  }
  // The block above has ended the session, so these counts also cover handlers that its teardown
  // has to remove.
  EXPECT_EQ(Gold::OnGoldPicked.Count(), gold);
  EXPECT_EQ(Key::OnKeyPicked.Count(), keys);
}

}  // namespace
}  // namespace orvane

/*
 * Tests the start of the game from the starter scene to the gameplay scene, with the screen rules
 * and the loading bar that belong to it. Each test drives a Harness, which stands in for the
 * running game: Boot starts it, and Frames, Seconds or RunUntil move it forward before results are
 * read. Tests that need ControllerManager::Instance first wait for the gameplay scene. The loading
 * bar tests skip the boot and build a small page of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "boot/ControllerManager.h"
#include "boot/LoadingUI.h"
#include "boot/SceneLoadingController.h"
#include "boot/UltraWideScreenScaler.h"
#include "platform/core/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "scenes/UiFactory.h"
#include "support/Harness.h"

namespace orvane {
namespace {

using platform::Vector2;
using test::Harness;
using test::HarnessOptions;

// Compares whole lines, so a line that merely contains the text does not count.
bool Logged(const Harness& h, std::string_view line) {
  const auto& lines = h.LogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Boot, FirstStartReachesTheGameplaySceneWithOneSession) {
  Harness h;
  h.Boot();
  EXPECT_TRUE(Logged(h, "Starter Scene Loading!"));
  // This has to be an ASSERT, since the lines below dereference ControllerManager::Instance, which
  // is only expected to be set up once the scene is reached.
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  ASSERT_NE(ControllerManager::Instance, nullptr);
  EXPECT_EQ(ControllerManager::Instance->UserController->GetSessionCount(), 1);
  EXPECT_EQ(h.runtime().time().targetFrameRate(), 60);
  EXPECT_EQ(h.runtime().Get<platform::Input>().sleepTimeout(), platform::Input::NeverSleep);
  EXPECT_FALSE(h.runtime().log().IsEnabled());
  EXPECT_TRUE(h.Prefs().HasKey("current_user"));

  // The fade: black while loading, then back to clear and hidden.
  platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
  ASSERT_NE(dark, nullptr);
  EXPECT_TRUE(dark->gameObject().activeSelf());
  // The image is still active on arrival in the scene and must be switched off within the next 0.6
  // seconds.
  h.Seconds(0.6);
  EXPECT_FALSE(dark->gameObject().activeSelf());
  // Living in the persistent scene is what keeps the manager alive when other scenes are loaded.
  EXPECT_EQ(h.Find("ControllerManager")->scene(), &h.runtime().scenes().persistentScene());
}

TEST(Boot, SecondStartKeepsThePlayerAndCountsTwo) {
  auto dir = test::MakeTempDir("orvane-boot");
  std::string firstId;
  {
    // The inner block destroys this harness before the second one opens the same directory, so the
    // player can only carry over through what was saved there. Only firstId, a copied string,
    // outlives the block.
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    firstId = ControllerManager::Instance->UserController->GetUserId();
  }
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    EXPECT_EQ(ControllerManager::Instance->UserController->GetUserId(), firstId);
    EXPECT_EQ(ControllerManager::Instance->UserController->GetSessionCount(), 2);
  }
  std::filesystem::remove_all(dir);
}

TEST(Boot, RenderResolutionRuleOnTheScreenWidth) {
  struct Case {
    int width, height, expectWidth, expectHeight;
  };
  // Widths from 1000 up are rendered at three quarters of their size, and 999 stays as it is. The
  // 1001x2001 case checks that fractions are cut off: 750.75 by 1500.75 becomes 750 by 1500.
  for (const Case& c : {Case{999, 2000, 999, 2000}, Case{1000, 2000, 750, 1500}, Case{1001, 2001, 750, 1500},
                        Case{1080, 2340, 810, 1755}}) {
    // The screen size is given when the harness is made, so each case needs a new one.
    Harness h(HarnessOptions::Screen(c.width, c.height));
    h.Boot();
    h.Frames(2);
    auto& input = h.runtime().Get<platform::Input>();
    EXPECT_EQ(input.screenWidth(), c.expectWidth) << c.width;
    EXPECT_EQ(input.screenHeight(), c.expectHeight) << c.width;
  }
}

TEST(Boot, UltraWideScreensGetTheirOwnReferenceResolution) {
  struct Case {
    int width, height;
    bool ultraWide;
  };
  // The longer side over the shorter decides, in either orientation: 1920/1080 is about 1.78 and
  // keeps the normal resolution, while 2160/1080 is 2.0 and 2340/1080 about 2.17, and both switch.
  for (const Case& c : {Case{1080, 1920, false}, Case{1080, 2160, true}, Case{2340, 1080, true},
                        Case{1920, 1080, false}}) {
    Harness h(HarnessOptions::Screen(c.width, c.height));
    auto& rt = h.runtime();
    platform::GameObject& canvas = UiFactory::Canvas(rt, "Canvas", nullptr, 0, {1080, 1920}, 0.5f);
    auto& scaler = *canvas.GetComponent<platform::CanvasScaler>();
    auto& ultra = canvas.AddComponent<UltraWideScreenScaler>();
    ultra.UltraWideReferanceResolution = {1080, 2340};
    h.Frames(1);
    EXPECT_EQ(scaler.referenceResolution(), c.ultraWide ? Vector2(1080, 2340) : Vector2(1080, 1920))
        << c.width << "x" << c.height;
  }
}

// A canvas with only the parts LoadingUI needs, wired by hand instead of loaded from a scene. The
// harness owns the objects, so ui is valid only as long as the page is.
struct LoadingPage {
  Harness h;
  LoadingUI* ui = nullptr;
  LoadingPage() {
    auto& rt = h.runtime();
    platform::GameObject& canvas = UiFactory::Canvas(rt, "Canvas", nullptr, 0, {1440, 2560}, 0.0f);
    ui = &canvas.AddComponent<LoadingUI>();
    ui->LoadingBar = &UiFactory::Image(rt, "Bar", canvas, UiRect::Centered({0, 0}, {0, 76.5f}), {}).rectTransform();
    ui->SplashImage = &UiFactory::Image(rt, "Splash", canvas, UiRect::Centered({0, 0}, {1000, 2000}), {}).rectTransform();
    ui->LoadingText = &UiFactory::Text(rt, "Label", canvas, UiRect::Centered({0, 0}, {400, 100}), "", 40, {});
    // One frame lets the component set itself up before a test reads or changes the bar.
    h.Frames(1);
  }
  float width() const { return ui->LoadingBar->sizeDelta().x; }
  std::string label() const { return ui->LoadingText->text(); }
};

TEST(LoadingUI, LabelRoundsHalvesToEven) {
  LoadingPage page;
  struct Case {
    float fill;
    const char* label;
  };
  // The halves are the point of this list: 12.5 gives 12, 2.5 gives 2 and 37.5 gives 38, where
  // rounding halves up would give 13 and 3 for the first two. These fills are close enough to
  // exact in float for the halves to survive.
  for (const Case& c : {Case{0.0f, "0%"}, Case{0.9f, "90%"}, Case{0.125f, "12%"}, Case{0.025f, "2%"},
                        Case{0.375f, "38%"}, Case{1.0f, "100%"}}) {
    page.ui->UpdateLoadingBar(c.fill);
    EXPECT_EQ(page.label(), c.label) << c.fill;
    // A full bar is 1280 units wide, so a fill of 0.9 gives 1152.
    EXPECT_FLOAT_EQ(page.width(), c.fill * 1280.0f);
  }
}

TEST(LoadingUI, BarCountsUpToNinetyNineAndCoversTheScreen) {
  LoadingPage page;
  EXPECT_EQ(page.label(), "0%");
  page.h.Seconds(2.0);
  EXPECT_EQ(page.label(), "90%");
  // This brings the total to 10.5 seconds. Without LoadingCompleted the label must stop at 99% and
  // not claim that loading is done.
  page.h.Seconds(8.5);
  EXPECT_EQ(page.label(), "99%");
  // The splash keeps its 1:2 aspect and covers the canvas.
  platform::Vector2 canvas = platform::RectTransform::Of(page.ui->gameObject()).rect().size();
  platform::Vector2 splash = page.ui->SplashImage->sizeDelta();
  EXPECT_NEAR(splash.x / splash.y, 0.5f, 1e-4);
  // The small allowance absorbs float rounding when the splash fits one side of the canvas
  // exactly.
  EXPECT_GE(splash.x + 0.01f, canvas.x);
  EXPECT_GE(splash.y + 0.01f, canvas.y);
}

TEST(LoadingUI, CompletedAtAnyStepHoldsAtFullWidth) {
  // The times fall before, during and after the quick climb to 90%, so completion has to take over
  // from whatever the bar is doing and then stay at full width.
  for (double at : {0.0, 1.0, 3.0, 6.0, 9.0}) {
    LoadingPage page;
    page.h.Seconds(at);
    page.ui->LoadingCompleted();
    page.h.Seconds(2.0);
    EXPECT_FLOAT_EQ(page.width(), 1280.0f) << at;
    EXPECT_EQ(page.label(), "100%") << at;
  }
}

TEST(Boot, RestartGameRunsTheStarterSequenceAgain) {
  Harness h;
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  h.Seconds(1.0);
  ControllerManager* first = ControllerManager::Instance;
  first->RestartGame();
  // The static pointer is cleared during the call itself, before the next frame loads the starter
  // scene. The old pointer in first is not used after this point.
  EXPECT_EQ(ControllerManager::Instance, nullptr);
  h.Frames(1);
  EXPECT_TRUE(h.InScene("StarterScene"));
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  ASSERT_NE(ControllerManager::Instance, nullptr);
  // A restart counts as a new session, just as a new start of the program does.
  EXPECT_EQ(ControllerManager::Instance->UserController->GetSessionCount(), 2);
  auto hubs = h.runtime().FindObjectsOfType<ControllerManager>(true);
  // One manager in total shows that the old one went away and did not survive beside its
  // successor.
  EXPECT_EQ(hubs.size(), 1u);
}

TEST(Boot, SecondHubIsRefusedAndNotKept) {
  Harness h;
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  ControllerManager* first = ControllerManager::Instance;
  platform::GameObject* extra = h.runtime().CreateObject("ExtraHub");
  extra->AddComponent<ControllerManager>();
  // The newcomer must leave the static pointer alone, since other code reaches the controllers
  // through it.
  EXPECT_EQ(ControllerManager::Instance, first);
  EXPECT_TRUE(Logged(h, "ControllerManager already exist!"));
  // Staying out of the persistent scene means the refused object goes away with the scene it was
  // made in.
  EXPECT_NE(extra->scene(), &h.runtime().scenes().persistentScene());
}

}  // namespace
}  // namespace orvane

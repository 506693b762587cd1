/*
 * Plays races in a booted session and checks what the player is shown meanwhile: the progress bar
 * and its fades, the pointer that runs along it, and the labels that pop up for air rotations.
 * Each test has a session of its own, boots it at a level and taps to play, then steps time by
 * frames, seconds or a condition and looks at the widgets. Those are reached through the
 * GameplayUI that the flow holds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/render/TextMesh.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/GameplayUI.h"
#include "race/Level.h"
#include "race/Minimap.h"
#include "race/RotateCountText.h"
#include "race/flow/FlowSession.h"

namespace orvane {
namespace {

using platform::Vector2;
using test::FlowSession;

GameplayUI& Display(FlowSession& s) { return *s.Flow().GameplayUI; }
Minimap& Bar(FlowSession& s) { return *Display(s).Minimap; }

TEST(InRaceDisplay, TheProgressBarShowsOnlyDuringARace) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(4));
  platform::GameObject& bar = Bar(s).gameObject();
  auto* group = bar.GetComponent<platform::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(bar.activeSelf());

  ASSERT_TRUE(s.TapToPlay());
  EXPECT_TRUE(bar.activeSelf());
  // Active but nearly transparent on the tap, and opaque 0.6 seconds later, shows that the bar
  // fades in instead of appearing at once.
  EXPECT_LT(group->alpha(), 0.2f);
  EXPECT_EQ(Display(s).CurrentLevelText->text(), "4");
  EXPECT_EQ(Display(s).NextLevelText->text(), "5");
  EXPECT_EQ(Display(s).Target(), &s.PlayerCar());
  s.h.Seconds(0.6);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  s.h.Touch(true);
  ASSERT_TRUE(s.h.RunUntil([&] { return s.PlayerCar().IsFinished(); }, 20.0));
  s.h.Touch(false);
  s.h.Frames(2);
  // The object has to stay active while it fades; switching it off at the finish would cut the
  // fade short.
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_LT(group->alpha(), 1.0f) << "fading out";
  s.h.Seconds(0.6);
  EXPECT_FALSE(bar.activeSelf());
}

TEST(InRaceDisplay, ThePointerRunsFromStartToFinishAndStopsThere) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  s.h.Frames(1);
  Minimap& bar = Bar(s);
  const float width = platform::RectTransform::Of(bar.gameObject()).rect().width;
  const float travel = width - Minimap::BarMargin;
  ASSERT_GT(travel, 0.0f);
  const float startX = s.CarPosition().x;
  const float finishX = s.Flow().CurrentLevel()->FinishLine->position().x;
  const float road = finishX - startX;

  struct Case {
    const char* where;
    float carX;
    float pointerX;
  };
  // The road is mapped linearly onto the travel and held at the far end only: 25 units past the
  // finish still gives the full travel, while 4 units behind the start gives 4 / road of the
  // travel to the left.
  const Case cases[] = {
      {"at the start", startX, Minimap::PointerStartX},
      {"half way", startX + road / 2, Minimap::PointerStartX + travel / 2},
      {"at the finish", finishX, Minimap::PointerStartX + travel},
      {"past the finish", finishX + 25.0f, Minimap::PointerStartX + travel},
      {"rolled back behind the start", startX - 4.0f, Minimap::PointerStartX - 4.0f / road * travel},
  };
  // A frozen car keeps its velocity, so that is zeroed too; otherwise the car would drift from the
  // x each case sets.
  s.PlayerCar().FreezeCar(true);
  s.PlayerCar().GetRigidbody()->SetVelocity(Vector2(0.0f, 0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const Vector2 at = s.CarPosition();
    s.PlayerCar().GetRigidbody()->SetPosition(Vector2(c.carX, at.y));
    s.h.Frames(2);
    const Vector2 pointer = bar.MyCarPointer->anchoredPosition();
    EXPECT_NEAR(pointer.x, c.pointerX, 0.01f);
    EXPECT_FLOAT_EQ(pointer.y, 0.0f);
  }
  EXPECT_LT(bar.MyCarPointer->anchoredPosition().x, Minimap::PointerStartX);
}

TEST(InRaceDisplay, AirRotationsPopUpGrowingBonusLabels) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  s.h.Frames(3);
  // High above the track the held finger spins the car for a long fall.
  s.PlayerCar().GetRigidbody()->SetPosition(Vector2(5.0f, 150.0f));
  s.PlayerCar().GetRigidbody()->SetVelocity(Vector2(0.0f, 0.0f));
  s.h.Touch(true);

  std::vector<std::string> shown;
  // A living label is found again on every frame. The pair of object and text records it once, and
  // would record it again if its text changed.
  std::set<std::pair<const platform::GameObject*, std::string>> seen;
  ASSERT_TRUE(s.h.RunUntil(
      [&] {
        for (RotateCountText* label : s.h.runtime().FindObjectsOfType<RotateCountText>()) {
          const std::string text = label->Text->text();
          if (seen.insert({&label->gameObject(), text}).second) {
            shown.push_back(text);
            const platform::Vector3 p = label->transform().position();
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_GT(p.y, 100.0f) << "over the car";
          }
        }
        return shown.size() >= 3;
      },
      5.0));
  s.h.Touch(false);
  EXPECT_EQ(shown, (std::vector<std::string>{"+10", "+20", "+30"}));
  EXPECT_GE(s.Flow().CarRotateCount(), 3);
}

}  // namespace
}  // namespace orvane

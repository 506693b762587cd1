#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "profile/UserController.h"
#include "race/CarDesign.h"
#include "race/ColorController.h"
#include "scenes/CarTemplates.h"
#include "scenes/GameplayScene.h"
#include "support/Harness.h"

namespace orvane {
namespace {

using platform::Color;

float Luma(Color c) { return 255.0f * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b); }

float Saturation(Color c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0 ? (hi - lo) / hi : 0.0f;
}

// The rules that keep the race readable under the fixed distance fog, for every colour group
// the game ships: what the fog takes most of (it blends toward the haze, planeColor) still
// stands out against the sky; the road band and the ground body lie on either side of the haze,
// so the track's top edge reads at any distance; and the starter car's paint is more saturated
// than anything of the track, the scenery or the sky.
TEST(ColorGroups, EveryGroupKeepsTheTrackReadableUnderTheFogAndTheCarTheBrightestPaint) {
  test::Harness h;
  h.Boot();
  ASSERT_TRUE(h.RunUntil([] { return ControllerManager::Instance != nullptr && ControllerManager::Instance->UserController->IsUserRegistered(); },
                         2.0));
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene(GameplaySceneName) && h.runtime().FindObjectOfType<ColorController>() != nullptr; },
                         5.0));
  const ColorController& colors = *h.runtime().FindObjectOfType<ColorController>();
  ASSERT_GE(colors.ColorGroupsAb.size(), 3u);
  const CarDesign* starter = CarTemplates::Design(0);
  ASSERT_NE(starter, nullptr);
  const float paint = Saturation(starter->BodyColor);
  for (std::size_t i = 0; i < colors.ColorGroupsAb.size(); ++i) {
    const ColorGroup& g = colors.ColorGroupsAb[i];
    SCOPED_TRACE(g.gradientSprite.name);
    const float haze = Luma(g.planeColor);
    EXPECT_GT(Luma(g.skyBottomColor), haze + 15) << "the fogged track is a silhouette against the sky";
    EXPECT_GT(Luma(g.roadColor), haze + 20) << "the road band is lighter than the haze";
    EXPECT_LT(Luma(g.groundColor), haze - 40) << "the ground body is darker than the haze";
    for (const Color& c : {g.roadColor, g.groundColor, g.planeColor, g.roadEdgeColor, g.farHillColor, g.nearHillColor,
                           g.foliageColor, g.rockColor, g.cloudColor, g.skyTopColor, g.skyBottomColor}) {
      EXPECT_LT(Saturation(c), paint) << c.r * 255 << "," << c.g * 255 << "," << c.b * 255;
    }
  }
}

}  // namespace
}  // namespace orvane

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/gl/FontCache.h"
#include "render/RenderTestSupport.h"
#include "app/gl/WorldPass.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/TextMesh.h"

namespace orvane::render {
namespace {

using namespace orvane::platform;

constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Rgb {
  int r, g, b;
};
Rgb Split(unsigned rgba) {
  return Rgb{static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 255), static_cast<int>((rgba >> 8) & 255)};
}

// A camera at the origin looking along +z, and helpers to put solids in front of it.
class WorldPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.Get<Input>().SetWindowSize(kWidth, kHeight);
    GameObject* cam = runtime.CreateObject("Main Camera");
    cam->SetTag(Camera::MainCameraTag);
    camera = &cam->AddComponent<Camera>();
  }

  ShapeRenderer& Box(Vector3 position, Vector3 size, Color color) {
    GameObject* o = runtime.CreateObject("Box");
    o->transform().SetPosition(position);
    auto& shape = o->AddComponent<ShapeRenderer>();
    shape.SetBox(size);
    auto material = Material::Create(color);
    material->SetUnlit(unlit);
    shape.SetMaterial(material);
    return shape;
  }

  // Pixel where a world point lands.
  Rgb At(Vector3 world) {
    runtime.Frame(1.0 / 60);
    const Vector3 s = camera->WorldToScreenPoint(world);
    const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
    if (const char* keep = std::getenv("ORVANE_TEST_SHOTS")) {
      target.SavePng(std::filesystem::path(keep) /
                     (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"));
    }
    return Split(target.Rgba(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)));
  }

  Runtime runtime;
  FontCache fonts;
  Camera* camera = nullptr;
  bool unlit = true;
};

TEST_F(WorldPassTest, NearerSolidCoversFartherOneAndBothCoverTheSky) {
  Box({0, 0, 10}, {4, 4, 1}, Color::Rgb(0, 0, 255));
  Box({0, 0, 6}, {1, 1, 1}, Color::Rgb(255, 0, 0));
  const Rgb middle = At({0, 0, 6});
  EXPECT_EQ(middle.r, 255);
  EXPECT_EQ(middle.b, 0);
  const Rgb beside = At({1.5f, 0, 10});
  EXPECT_EQ(beside.b, 255);
  EXPECT_EQ(beside.r, 0);
}

TEST_F(WorldPassTest, WhatAWideGroundHidesStaysHiddenAndWhatShowsPastItIsDrawn) {
  // A ground across the whole width over the lower half; behind it a wall, and the sky above the
  // wall. Farther pieces and the sky stop above the rows the ground covers wholly, so each probe
  // shows what a plain depth test would. Each case paints its own colours, so a pixel left
  // undrawn (still showing an earlier frame) is caught.
  enum class Seen { Ground, Wall, Sky, Post };
  struct Case {
    const char* what;
    bool gap;  // a slot through the ground
    Vector3 probe;
    Seen expected;
  };
  const Case cases[] = {
      {"ground in front", false, {0, -1, 5.5f}, Seen::Ground},
      {"wall above the ground", false, {0, 1, 20}, Seen::Wall},
      {"wall through a gap in the ground", true, {0, -6, 20}, Seen::Wall},
      {"ground beside the gap", true, {-1, -1, 5.5f}, Seen::Ground},
      {"sky above the wall", false, {0, 14, 40}, Seen::Sky},
      {"post in front of the ground", false, {0.8f, -1.5f, 3.5f}, Seen::Post},
  };
  int shade = 0;
  for (const Case& c : cases) {
    shade += 40;
    const Color ground = Color::Rgb(200, shade, 0), wall = Color::Rgb(0, shade, 200);
    std::vector<GameObject*> made;
    if (c.gap) {
      // One shape of two blocks, so it spans the whole width with a slot in it.
      ShapeRenderer& shape = Box({0, 0, 6}, {1, 1, 1}, ground);
      Mesh mesh;
      ShapeRenderer::AppendBox(mesh, {-5.2f, -3, 0}, {10, 6, 1});
      ShapeRenderer::AppendBox(mesh, {5.2f, -3, 0}, {10, 6, 1});
      shape.SetMesh(std::move(mesh));
      made.push_back(&shape.gameObject());
    } else {
      made.push_back(&Box({0, -3, 6}, {20, 6, 1}, ground).gameObject());
    }
    made.push_back(&Box({0, -4, 20}, {80, 20, 1}, wall).gameObject());
    // A post nearer than the ground, standing down into the rows the ground covers.
    made.push_back(&Box({0.8f, -2, 4}, {0.4f, 4, 1}, Color::Rgb(shade, 255, 255)).gameObject());
    const Rgb seen = At(c.probe);
    switch (c.expected) {
      case Seen::Ground:
        EXPECT_TRUE(seen.r == 200 && seen.g == shade && seen.b == 0) << c.what;
        break;
      case Seen::Wall:
        EXPECT_TRUE(seen.r == 0 && seen.g == shade && seen.b == 200) << c.what;
        break;
      case Seen::Post:
        EXPECT_TRUE(seen.r == shade && seen.g == 255 && seen.b == 255) << c.what;
        break;
      case Seen::Sky: {
        const RenderSettings defaults;
        const Rgba8 top = Rgba8::From(defaults.skyTopColor()), bottom = Rgba8::From(defaults.skyBottomColor());
        // Somewhere on the gradient between its two ends.
        auto between = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
        EXPECT_TRUE(between(seen.r, top.r, bottom.r) && between(seen.g, top.g, bottom.g) &&
                    between(seen.b, top.b, bottom.b))
            << c.what << ": " << seen.r << " " << seen.g << " " << seen.b;
        break;
      }
    }
    for (GameObject* o : made) runtime.Destroy(o);
    runtime.Frame(1.0 / 60);
  }
}

TEST_F(WorldPassTest, APostOnAFloorThatCoversTheRowsBehindItIsDrawn) {
  // Looking down on a floor that fills the lower screen and recedes: a post standing on it is
  // farther than the floor's nearest edge, yet nearer than the floor in the rows it stands in.
  camera->transform().SetPosition({0, 3, -2});
  camera->transform().SetEulerAngles({20, 0, 0});
  Box({0, -1, 15}, {40, 0.2f, 30}, Color::Rgb(0, 160, 0));
  Box({0.8f, 0, 8}, {0.4f, 2, 0.4f}, Color::Rgb(255, 0, 0));
  const Rgb post = At({0.8f, 0, 7.8f});
  EXPECT_EQ(post.r, 255);
  EXPECT_EQ(post.g, 0);
  const Rgb floor = At({-1.5f, -0.9f, 8});
  EXPECT_EQ(floor.g, 160);
}

TEST_F(WorldPassTest, ABlockAmongAWallAndAFloorShowsJustWhereNothingNearerStands) {
  // A floor receding from the camera and a low wall in front of it both span the view and
  // cover the lower rows; a red block stands on the floor, or sinks into it, beyond the wall.
  // Where the floor is nearer, the block is hidden; above it, over the floor's far part, it shows.
  struct Case {
    const char* what;
    bool orthographic;
    float blockY;
  };
  const Case cases[] = {
      {"perspective, standing on the floor", false, -0.5f},
      {"perspective, sunk half into the floor", false, -1.2f},
      {"perspective, sunk wholly into the floor", false, -2.6f},
      {"orthographic, standing on the floor", true, -0.5f},
      {"orthographic, sunk half into the floor", true, -1.2f},
  };
  camera->transform().SetPosition({0, 2, 0});
  camera->transform().SetEulerAngles({15, 0, 0});
  camera->SetOrthographicSize(5);
  for (const Case& c : cases) {
    camera->SetOrthographic(c.orthographic);
    ShapeRenderer& floor = Box({0, -1.5f, 20}, {80, 1, 40}, Color::Rgb(0, 160, 0));
    ShapeRenderer& wall = Box({0, -2, 3}, {80, 2, 0.5f}, Color::Rgb(0, 0, 200));
    ShapeRenderer& block = Box({0, c.blockY, 9}, {2, 2, 2}, Color::Rgb(255, 0, 0));
    runtime.Frame(1.0 / 60);
    const Picture picture = test::RenderPicture(runtime, kWidth, kHeight);
    // Points of the block's front face, away from the edges of what hides them.
    int wrong = 0, shown = 0, hidden = 0;
    for (float y = c.blockY - 0.9f; y <= c.blockY + 0.9f; y += 0.1f) {
      for (float x = -0.9f; x <= 0.9f; x += 0.1f) {
        const Vector3 s = camera->WorldToScreenPoint({x, y, 8});
        const int px = static_cast<int>(s.x), py = kHeight - 1 - static_cast<int>(s.y);
        if (px < 0 || px >= kWidth || py < 0 || py >= kHeight) continue;
        const float wallTop = camera->WorldToScreenPoint({x, -1, 2.75f}).y;  // screen rows, y up
        const bool red = Split(picture.Rgba(px, py)).r == 255;
        if (s.y < wallTop - 2 || y < -1.1f) {
          ++hidden;
          wrong += red ? 1 : 0;
        } else if (s.y > wallTop + 2 && y > -0.9f) {
          ++shown;
          wrong += red ? 0 : 1;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_GT(hidden, 0) << c.what;
    if (c.blockY > -2) {
      EXPECT_GT(shown, 0) << c.what;
    }
    for (ShapeRenderer* shape : {&floor, &wall, &block}) runtime.Destroy(&shape->gameObject());
    runtime.Frame(1.0 / 60);
  }
}

TEST_F(WorldPassTest, SolidsThatComeGoOrAreSwitchedOffShowAtOnce) {
  ShapeRenderer& first = Box({-1, 0, 10}, {1, 1, 1}, Color::Rgb(255, 0, 0));
  EXPECT_EQ(At({-1, 0, 10}).r, 255);
  Box({1, 0, 10}, {1, 1, 1}, Color::Rgb(0, 255, 0));
  EXPECT_EQ(At({1, 0, 10}).g, 255);
  first.gameObject().SetActive(false);
  EXPECT_NE(At({-1, 0, 10}).r, 255);
  first.gameObject().SetActive(true);
  first.SetEnabled(false);
  EXPECT_NE(At({-1, 0, 10}).r, 255);
}

TEST_F(WorldPassTest, AStillSolidRedrawnShowsEveryChangeToItsLookPlaceOrLight) {
  // A lit box under a camera standing still, drawn frame after frame: each change must show
  // in the very next picture.
  unlit = false;
  GameObject* sun = runtime.CreateObject("Sun");
  auto& light = sun->AddComponent<Light>();
  light.SetType(LightType::Directional);
  sun->transform().SetEulerAngles({0, 0, 0});  // shining along +z, straight at the box's face
  ShapeRenderer& box = Box({0, 0, 10}, {2, 2, 1}, Color::Rgb(200, 0, 0));
  const Rgb lit = At({0, 0, 9.5f});
  ASSERT_GT(lit.r, 0);
  EXPECT_EQ(At({0, 0, 9.5f}).r, lit.r);  // unchanged: the same

  struct Change {
    const char* what;
    std::function<void()> apply;
    Vector3 probe;
    std::function<bool(const Rgb&)> shows;
  };
  auto green = [](const Rgb& c) { return c.g > 0 && c.r == 0 && c.b == 0; };
  const Change changes[] = {
      {"colour of its material", [&] { box.material()->SetColor(Color::Rgb(0, 200, 0)); }, {0, 0, 9.5f}, green},
      {"the light dimmed", [&] { light.SetIntensity(0.2f); }, {0, 0, 9.5f},
       [&](const Rgb& c) { return green(c) && c.g < lit.r; }},
      {"moved aside", [&] { box.transform().SetPosition({2, 0, 10}); }, {0, 0, 9.5f},
       [](const Rgb& c) { return c.b > 100; }},  // the sky where it stood
      {"back and made wider", [&] {
         box.transform().SetPosition({0, 0, 10});
         box.SetBox({6, 2, 1});
       },
       {2.5f, 0, 9.5f}, green},
      {"made narrower where it stands", [&] { box.SetBox({2, 2, 1}); }, {2.5f, 0, 9.5f},
       [](const Rgb& c) { return c.b > 100; }},
  };
  for (const Change& c : changes) {
    c.apply();
    const Rgb seen = At(c.probe);
    EXPECT_TRUE(c.shows(seen)) << c.what << ": " << seen.r << " " << seen.g << " " << seen.b;
  }
}

TEST_F(WorldPassTest, TwoRuntimesBuiltAlikeEachShowTheirOwnScene) {
  // Built in the same steps, their generations match: each must still be drawn from its own.
  auto build = [](Runtime& r, Color color) {
    r.Get<Input>().SetWindowSize(kWidth, kHeight);
    GameObject* cam = r.CreateObject("Main Camera");
    cam->SetTag(Camera::MainCameraTag);
    cam->AddComponent<Camera>();
    GameObject* o = r.CreateObject("Box");
    o->transform().SetPosition({0, 0, 10});
    auto& shape = o->AddComponent<ShapeRenderer>();
    shape.SetBox({2, 2, 1});
    auto material = Material::Create(color);
    material->SetUnlit(true);
    shape.SetMaterial(material);
    r.Frame(1.0 / 60);
  };
  auto centre = [](Runtime& r) {
    const Picture p = test::RenderPicture(r, kWidth, kHeight);
    return Split(p.Rgba(kWidth / 2, kHeight / 2));
  };
  Runtime red, blue;
  build(red, Color::Rgb(255, 0, 0));
  build(blue, Color::Rgb(0, 0, 255));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(centre(red).r, 255);
    EXPECT_EQ(centre(blue).b, 255);
  }
}

TEST_F(WorldPassTest, LongThinPieceDoesNotDrawOverWhatStandsOnIt) {
  // A long road whose centre is nearer the camera than the car on its far end: sorted as one
  // piece it would be drawn last and hide the car.
  camera->transform().SetPosition({0, 3, -2});
  camera->transform().SetEulerAngles({20, 0, 0});
  Box({0, -1, 2}, {40, 0.2f, 30}, Color::Rgb(0, 160, 0));
  Box({0, 0, 12}, {1, 1, 1}, Color::Rgb(255, 0, 0));
  const Rgb car = At({0, 0, 12});
  EXPECT_EQ(car.r, 255);
  EXPECT_EQ(car.g, 0);
}

TEST_F(WorldPassTest, FacesWiderThanTheViewAreDrawnThoughEveryCornerIsOutsideIt) {
  // Each face's corners lie beyond the view's edges, on different sides: the face still
  // crosses the view and must be drawn where it does.
  struct Case {
    const char* what;
    Vector3 size;
    Vector3 probe;
  };
  const Case cases[] = {
      {"a wall larger than the view", {400, 400, 1}, {0, 0, 10}},
      {"a band across the view", {400, 1, 1}, {0, 0, 10}},
      {"a post through the view", {1, 400, 1}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    ShapeRenderer& shape = Box({0, 0, 10.5f}, c.size, Color::Rgb(0, 200, 0));
    const Rgb seen = At(c.probe);
    EXPECT_EQ(seen.g, 200) << c.what;
    EXPECT_EQ(seen.r, 0) << c.what;
    runtime.Destroy(&shape.gameObject());
    runtime.Frame(1.0 / 60);
  }
}

TEST_F(WorldPassTest, FacesCutAtTheViewsEdgesAndNearPlaneLeaveNoGap) {
  // Faces reaching past the sides and behind the camera are cut down to the view; the pieces of
  // two faces along a shared edge must still meet, with no background showing between them.
  struct Case {
    const char* what;
    Vector3 position, size, euler;
    int x0, x1, y0, y1;  // pixels (y down) the face must fill
  };
  const Case cases[] = {
      {"a floor from behind the camera to far ahead", {0, -1, 0}, {400, 0.2f, 400}, {0, 0, 0}, 0, kWidth, 200, kHeight},
      {"the same floor turned", {0, -1, 0}, {400, 0.2f, 400}, {0, 35, 0}, 0, kWidth, 200, kHeight},
      {"a wall along the left through the near plane", {-2, 0, 0}, {0.2f, 400, 400}, {0, 0, 0}, 0, 40, 0, kHeight},
      {"a slab tilted across the view", {0, 0, 8}, {400, 400, 0.5f}, {25, 40, 10}, 0, kWidth, 0, kHeight},
  };
  for (const Case& c : cases) {
    ShapeRenderer& shape = Box(c.position, c.size, Color::Rgb(0, 200, 0));
    shape.transform().SetEulerAngles(c.euler);
    runtime.Frame(1.0 / 60);
    const Picture picture = test::RenderPicture(runtime, kWidth, kHeight);
    int gaps = 0;
    for (int y = c.y0; y < c.y1; ++y) {
      for (int x = c.x0; x < c.x1; ++x) gaps += Split(picture.Rgba(x, y)).g != 200 ? 1 : 0;
    }
    EXPECT_EQ(gaps, 0) << c.what;
    runtime.Destroy(&shape.gameObject());
    runtime.Frame(1.0 / 60);
  }
}

TEST_F(WorldPassTest, AFaceCutAtTheViewsSidesKeepsTheColoursBetweenItsEnds) {
  // A line from far left to far right of the view, red to blue: what shows is the middle of it.
  GameObject* o = runtime.CreateObject("Line");
  auto& line = o->AddComponent<LineRenderer>();
  line.SetPositions({{-300, 0, 10}, {300, 0, 10}});
  line.SetWidth(1.0f, 1.0f);
  line.SetColors(Color::Rgb(255, 0, 0), Color::Rgb(0, 0, 255));
  line.SetMaterial(Material::Create(Color::White()));
  line.material()->SetUnlit(true);
  const Rgb middle = At({0, 0, 10});
  EXPECT_NEAR(middle.r, 128, 2);
  EXPECT_NEAR(middle.b, 128, 2);
  const Rgb right = At({2, 0, 10});  // 2 of the line's 600 units further on
  EXPECT_NEAR(right.b - middle.b, 1, 1);
}

TEST_F(WorldPassTest, SolidsPushedThroughEachOtherShowWhereTheyComeOut) {
  // A window block through a car body, sticking out a little in front and on top.
  Box({0, 0, 6}, {2, 1, 1}, Color::Rgb(255, 0, 0));
  Box({0, 0.3f, 6}, {1, 0.6f, 1.1f}, Color::Rgb(0, 0, 255));
  const Rgb window = At({0, 0.3f, 5.45f});
  EXPECT_EQ(window.b, 255);
  EXPECT_EQ(window.r, 0);
  const Rgb body = At({0, -0.3f, 5.5f});
  EXPECT_EQ(body.r, 255);
  EXPECT_EQ(body.b, 0);
  const Rgb beside = At({0.8f, 0.3f, 5.5f});
  EXPECT_EQ(beside.r, 255);
}

TEST_F(WorldPassTest, FacesAreShadedAndFogFadesTowardTheFogColour) {
  unlit = false;
  auto& settings = runtime.Get<RenderSettings>();
  settings.SetFog(true);
  settings.SetFogMode(FogMode::ExponentialSquared);
  settings.SetFogColor(Color::Rgb(255, 255, 255));
  settings.SetFogDensity(0.04f);
  Box({-1, 0, 5}, {1, 1, 1}, Color::Rgb(200, 0, 0));
  Box({6, 0, 40}, {4, 4, 4}, Color::Rgb(200, 0, 0));
  const Rgb near = At({-1, 0, 5});
  const Rgb far = At({6, 0, 40});
  EXPECT_GT(near.r, near.g + 60);  // still red up close
  EXPECT_GT(far.g, near.g + 60);   // washed toward white far away
  EXPECT_GT(far.r, far.g);

  // The same red, lit from the default sun: the face toward the camera is neither black nor
  // brighter than the material.
  EXPECT_GT(near.r, 40);
  EXPECT_LE(near.r, 255);
}

TEST_F(WorldPassTest, AMaterialLeftOutOfTheFogKeepsItsColourFarAway) {
  unlit = false;
  auto& settings = runtime.Get<RenderSettings>();
  settings.SetFog(true);
  settings.SetFogMode(FogMode::ExponentialSquared);
  settings.SetFogColor(Color::Rgb(255, 255, 255));
  settings.SetFogDensity(0.04f);
  Box({-6, 0, 40}, {4, 4, 4}, Color::Rgb(200, 0, 0));
  ShapeRenderer& clear = Box({6, 0, 40}, {4, 4, 4}, Color::Rgb(200, 0, 0));
  clear.material()->SetFogged(false);
  const Rgb washed = At({-6, 0, 40});
  const Rgb kept = At({6, 0, 40});
  EXPECT_GT(washed.g, 100);
  EXPECT_LT(kept.g, 10);  // lit red, no white mixed in
  EXPECT_GT(kept.r, 40);
}

TEST_F(WorldPassTest, ParticlesAreSoftDiscsWithASolidCore) {
  GameObject* puff = runtime.CreateObject("Puff");
  puff->transform().SetPosition({0, 0, 6});
  auto& particles = puff->AddComponent<ParticleSystem>();
  particles.main().startSpeed = 0.0f;
  particles.main().startSize = 2.0f;
  particles.main().startColor = Color::Rgb(255, 0, 0);
  particles.emission().rateOverTime = 0.0f;
  particles.shape().enabled = false;
  particles.Emit(1);
  runtime.Frame(1.0 / 60);
  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
  auto at = [&](Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Split(target.Rgba(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)));
  };
  const Rgb core = at({0, 0, 6});
  const Rgb rim = at({0.85f, 0, 6});
  const Rgb corner = at({0.95f, 0.95f, 6});  // inside a hard square of the same size
  // The sky is a vertical gradient: compare with the sky on the same rows.
  const Rgb skyBeside = at({-1.8f, 0, 6});
  const Rgb skyAbove = at({-1.8f, 0.95f, 6});
  EXPECT_EQ(core.r, 255);
  EXPECT_EQ(core.g, 0);
  // Fading, not a hard edge: the rim is part red, part sky.
  EXPECT_GT(rim.g, core.g + 20);
  EXPECT_LT(rim.g + 20, skyBeside.g);
  EXPECT_EQ(corner.g, skyAbove.g);  // round
}

TEST_F(WorldPassTest, NothingBehindTheCameraOrInsideTheNearPlaneLeaks) {
  Box({0, 0, -5}, {20, 20, 1}, Color::Rgb(255, 0, 0));  // behind
  // Straddles the near plane: only its far part shows, and nothing is mirrored.
  Box({3, 0, 0}, {1, 1, 4}, Color::Rgb(0, 255, 0));
  const Rgb centre = At({0, 0, 10});
  EXPECT_NE(centre.r, 255);
  EXPECT_NE(centre.g, 255);
}

TEST_F(WorldPassTest, ShadeFollowsTheLight) {
  const std::vector<WorldPass::Sun> suns{{Vector3(0, -1, 0), Color::White()}};
  const Color base{1, 0.5f, 0.25f, 1};
  const Color black{0, 0, 0, 1};
  const Color top = WorldPass::Shade(base, black, Vector3(0, 1, 0), black, suns);
  const Color side = WorldPass::Shade(base, black, Vector3(1, 0, 0), black, suns);
  const Color bottom = WorldPass::Shade(base, Color{0.1f, 0.1f, 0.1f, 1}, Vector3(0, -1, 0), black, suns);
  EXPECT_FLOAT_EQ(top.r, 1.0f);
  EXPECT_FLOAT_EQ(top.g, 0.5f);
  EXPECT_FLOAT_EQ(side.r, 0.0f);
  EXPECT_FLOAT_EQ(bottom.r, 0.1f);  // emission only
}

TEST_F(WorldPassTest, WorldLabelsAndParticlesAreDrawn) {
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
  GameObject* label = runtime.CreateObject("Label");
  label->transform().SetPosition({0, 0, 5});
  auto& text = label->AddComponent<TextMesh>();
  text.SetText("+10");
  text.SetCharacterSize(0.2f);
  text.SetFontSize(30);
  text.SetColor(Color::Rgb(0, 0, 0));

  GameObject* sparks = runtime.CreateObject("Sparks");
  sparks->transform().SetPosition({1.5f, 2, 6});
  auto& particles = sparks->AddComponent<ParticleSystem>();
  particles.main().startSpeed = 0.0f;
  particles.main().startSize = 1.0f;
  particles.main().startColor = Color::Rgb(255, 0, 255);
  particles.emission().rateOverTime = 0.0f;
  particles.shape().enabled = false;
  particles.Emit(1);

  int dark = 0;
  runtime.Frame(1.0 / 60);
  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
  const Vector3 s = camera->WorldToScreenPoint({0, 0, 5});
  for (int dy = -12; dy <= 12; ++dy) {
    for (int dx = -30; dx <= 30; ++dx) {
      if ((target.Rgba(static_cast<int>(s.x) + dx, kHeight - 1 - static_cast<int>(s.y) + dy) >> 24) < 60) ++dark;
    }
  }
  EXPECT_GT(dark, 20);
  const Vector3 p = camera->WorldToScreenPoint(particles.WorldPosition(particles.particles().front()));
  const Rgb spark = Split(target.Rgba(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)));
  EXPECT_EQ(spark.r, 255);
  EXPECT_EQ(spark.g, 0);
  EXPECT_EQ(spark.b, 255);
}

// A label just outside one camera's part of the screen is not drawn into the next camera's part.
TEST_F(WorldPassTest, ALabelStaysInsideItsCamerasPartOfTheScreen) {
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
  camera->SetRect(Rect{0, 0.5f, 1, 0.5f});
  GameObject* lower = runtime.CreateObject("Lower Camera");
  lower->transform().SetPosition({1000, 0, 0});
  auto& other = lower->AddComponent<Camera>();
  other.SetRect(Rect{0, 0, 1, 0.5f});
  other.SetClearFlags(CameraClearFlags::SolidColor);
  other.SetBackgroundColor(Color::Rgb(255, 255, 255));
  other.SetDepth(1);
  // Below the upper camera's view: it projects into the lower half of the screen.
  GameObject* label = runtime.CreateObject("Label");
  label->transform().SetPosition({0, -4, 5});
  auto& text = label->AddComponent<TextMesh>();
  text.SetText("+10");
  text.SetCharacterSize(0.2f);
  text.SetFontSize(30);
  text.SetColor(Color::Rgb(0, 0, 0));

  runtime.Frame(1.0 / 60);
  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
  int dark = 0;
  for (int y = kHeight / 2 + 1; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((target.Rgba(x, y) >> 24) < 60) ++dark;
    }
  }
  EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace orvane::render

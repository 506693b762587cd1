/*
 * Renders the 28 cars in one picture and saves it as a PNG for looking at by eye.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include "RaceFixture.h"
#include "app/FontCache.h"
#include "app/OffscreenTarget.h"
#include "app/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"

namespace orvane::racetest {
namespace {
using namespace platform;
TEST(GalleryProbe, DISABLED_Render) {
  // The dummy driver lets SDL run without a display, and has to be chosen before SDL's video
  // starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  RaceWorld f;
  f.world().SetGravity({0, 0});
  const int W = 1400, H = 800;
  f.runtime.Get<Input>().SetWindowSize(W, H);
  for (int id = 0; id < 28; ++id) {
    // Seven columns and four rows with id 0 at the top left: id 27 lands in column 6, row 3, at
    // (15.6, 0).
    const float x = static_cast<float>(id % 7) * 2.6f;
    const float y = static_cast<float>(3 - id / 7) * 1.8f;
    f.MakeCar({x, y}, 0, id);
  }
  GameObject* cam = f.runtime.CreateObject("Camera");
  cam->SetTag("MainCamera");
  auto& camera = cam->AddComponent<Camera>();
  camera.SetFieldOfView(40);
  cam->transform().SetPosition(Vector3(7.8f, 4.5f, -13.0f));
  cam->transform().SetRotation(Rotation::Euler(10, -8, 0));
  f.runtime.Frame(0.02);
  f.runtime.Frame(0.02);
  app::OffscreenTarget target(W, H);
  ASSERT_TRUE(target.ok());
  app::FontCache fonts;
  app::SceneRenderer renderer(target.renderer(), fonts);
  renderer.Render(f.runtime, W, H);
  // SavePng returns an error text, so an empty string means the picture was written.
  ASSERT_EQ(target.SavePng("/tmp/gallery/cars.png"), "");
}
}
}

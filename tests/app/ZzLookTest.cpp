/*
 * Builds a small scene by hand, a car on a road with a menu canvas over it, and draws it to two
 * PNG files for a person to look at; no expectation is checked. The same runtime is rendered at
 * 450x975 and then at 1080x2340, where ten renders are also timed. Each change of window size is
 * followed by at least one frame before the render that uses it.
 */
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include "app/FontCache.h"
#include "app/OffscreenTarget.h"
#include "app/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
namespace orvane::app {
using namespace orvane::platform;
TEST(ZzLook, Menu) {
  Runtime runtime;
  runtime.Get<Input>().SetWindowSize(450, 975);
  GameObject* cam = runtime.CreateObject("Main Camera");
  cam->SetTag(Camera::MainCameraTag);
  auto& camera = cam->AddComponent<Camera>();
  cam->transform().SetPosition({-4.88f, 3.38f, -6.22f});
  cam->transform().SetEulerAngles({20.2f, 28.2f, 0});
  auto& rs = runtime.Get<RenderSettings>();
  rs.SetFog(true); rs.SetFogDensity(0.04f); rs.SetFogColor(Color::Rgb(250, 200, 160));
  rs.SetSkyGradient(Color::Rgb(120, 170, 240), Color::Rgb(250, 200, 160));
  auto road = Material::Create(Color::Rgb(90, 90, 110));
  GameObject* g = runtime.CreateObject("Ground");
  auto& s = g->AddComponent<ShapeRenderer>();
  // The road's outline in x and y: its top lies at y = 0, with a bump from x = 20 to 30 that peaks
  // at 2.
  s.SetPolygon({{-10, -5}, {60, -5}, {60, 0}, {30, 0}, {25, 2}, {20, 0}, {-10, 0}}, 4);
  s.SetMaterial(road);
  GameObject* car = runtime.CreateObject("Car");
  car->transform().SetPosition({0, 0.6f, 0});
  auto& body = car->AddComponent<ShapeRenderer>();
  body.SetBox({1.6f, 0.5f, 0.9f});
  body.SetMaterial(Material::Create(Color::Rgb(230, 60, 40)));
  // Wheels are placed only at negative z, the side the camera stands on. They are children of the
  // car, so their centres end up at y = 0.6 - 0.3 = 0.3.
  for (float x : {-0.55f, 0.55f}) {
    GameObject* w = runtime.CreateObject("Wheel", car);
    w->transform().SetLocalPosition({x, -0.3f, -0.5f});
    auto& wheel = w->AddComponent<ShapeRenderer>();
    wheel.SetCylinder(0.25f, 0.2f);
    wheel.SetMaterial(Material::Create(Color::Rgb(30, 30, 30)));
  }
  GameObject* c = runtime.CreateObject("Canvas");
  c->AddComponent<Canvas>();
  auto& sc = c->AddComponent<CanvasScaler>();
  sc.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  sc.SetReferenceResolution({1080, 1920});
  GameObject* b = runtime.CreateObject("Button", c);
  auto& rt = RectTransform::Of(*b);
  rt.SetSizeDelta({500, 160});
  rt.SetAnchoredPosition({0, -500});
  auto& img = b->AddComponent<Image>();
  img.SetColor(Color::Rgb(40, 180, 90));
  // Sliced with 24 on each edge, a 64 wide sprite keeps its corners and stretches only the 16 in
  // the middle.
  img.SetSprite(Sprite{"RoundedButton", 64, 64, 100, {0.5f, 0.5f}, {24, 24, 24, 24}});
  img.SetType(ImageType::Sliced);
  GameObject* t = runtime.CreateObject("Label", b);
  RectTransform::Of(*t).FillParent();
  auto& text = t->AddComponent<Text>();
  text.SetText("TAP TO PLAY"); text.SetFontSize(60); text.SetAlignment(TextAnchor::MiddleCenter); text.SetFontStyle(FontStyle::Bold);
  GameObject* coin = runtime.CreateObject("Coin", c);
  auto& crt = RectTransform::Of(*coin); crt.SetSizeDelta({90, 90}); crt.SetAnchoredPosition({-300, 800});
  coin->AddComponent<Image>().SetSprite(Sprite{"CoinIcon", 64, 64});
  GameObject* bar = runtime.CreateObject("Bar", c);
  auto& brt = RectTransform::Of(*bar); brt.SetSizeDelta({150, 150}); brt.SetAnchoredPosition({300, 800});
  auto& bi = bar->AddComponent<Image>(); bi.SetSprite(Sprite{"Circle", 64, 64}); bi.SetType(ImageType::Filled); bi.SetFillAmount(0.7f); bi.SetColor(Color::Rgb(250,250,250));
  runtime.Frame(1.0/60); runtime.Frame(1.0/60);
  // Shared by both renderers, so it has to be declared before them and outlive them.
  FontCache fonts;
  OffscreenTarget target(450, 975);
  SceneRenderer r(target.renderer(), fonts);
  r.Render(runtime, 450, 975);
  target.SavePng("/tmp/shots/look.png");
  // 2.4 times the first size on both axes, so the aspect ratio is the same and the two pictures
  // can be compared.
  runtime.Get<Input>().SetWindowSize(1080, 2340);
  runtime.Frame(1.0/60);
  OffscreenTarget big(1080, 2340);
  SceneRenderer rb(big.renderer(), fonts);
  auto t0 = std::chrono::steady_clock::now();
  // Reading a pixel back inside the loop counts drawing that was still pending as part of the
  // measured time.
  for (int i = 0; i < 10; ++i) { rb.Render(runtime, 1080, 2340); big.PixelRgba(0,0); }
  auto t1 = std::chrono::steady_clock::now();
  printf("render 1080x2340: %.2f ms\n", std::chrono::duration<double, std::milli>(t1-t0).count()/10);
  big.SavePng("/tmp/shots/big.png");
  (void)camera;
}
}

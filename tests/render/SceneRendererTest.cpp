#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/gl/FontCache.h"
#include "render/RenderTestSupport.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane::render {
namespace {

namespace fs = std::filesystem;
using namespace orvane::platform;

constexpr int kWidth = 120;
constexpr int kHeight = 200;

unsigned Rgba(int r, int g, int b, int a = 255) {
  return (static_cast<unsigned>(r) << 24) | (static_cast<unsigned>(g) << 16) | (static_cast<unsigned>(b) << 8) |
         static_cast<unsigned>(a);
}

// A screen-sized canvas with one red square in the middle; nothing else in the scene.
class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("orvane-render-" + std::to_string(rd()));
    fs::create_directories(dir);
    runtime.Get<Input>().SetWindowSize(kWidth, kHeight);

    GameObject* canvasObject = runtime.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* square = runtime.CreateObject("Square", canvasObject);
    RectTransform& rt = RectTransform::Of(*square);
    rt.SetSizeDelta({40, 40});
    image = &square->AddComponent<Image>();
    image->SetColor(Color::Rgb(255, 0, 0));
    runtime.Frame(1.0 / 60);
    runtime.Frame(1.0 / 60);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  unsigned RenderAndRead(int x, int y) {
    const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
    return target.Rgba(x, y);
  }

  fs::path dir;
  Runtime runtime;
  FontCache fonts;
  Image* image = nullptr;
};

TEST_F(SceneRendererTest, CanvasImageLandsInThePngWithNoDisplay) {
  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);

  EXPECT_EQ(target.Rgba(kWidth / 2, kHeight / 2), Rgba(255, 0, 0));
  EXPECT_NE(target.Rgba(2, 2), Rgba(255, 0, 0));  // outside the square: background
  EXPECT_NE(target.Rgba(kWidth / 2, kHeight / 2 - 25), Rgba(255, 0, 0));

  const fs::path file = dir / "shot.png";
  ASSERT_EQ(target.SavePng(file), "");
  ASSERT_GT(fs::file_size(file), 0u);
  Picture loaded;
  ASSERT_EQ(Picture::LoadPng(file, loaded), "");
  EXPECT_EQ(loaded.width, kWidth);
  EXPECT_EQ(loaded.height, kHeight);
  EXPECT_TRUE(loaded.rgba == target.rgba);

  EXPECT_NE(target.SavePng(dir / "missing-folder" / "shot.png"), "");
}

TEST_F(SceneRendererTest, WorldUnderASolidBarShowsAgainOnceTheBarGoes) {
  // A green world behind everything, and a solid blue bar across the bottom of the canvas.
  GameObject* cam = runtime.CreateObject("Main Camera");
  cam->SetTag(Camera::MainCameraTag);
  cam->AddComponent<Camera>();
  GameObject* wall = runtime.CreateObject("Wall");
  wall->transform().SetPosition({0, 0, 10});
  auto& shape = wall->AddComponent<ShapeRenderer>();
  shape.SetBox({100, 100, 1});
  auto material = Material::Create(Color::Rgb(0, 200, 0));
  material->SetUnlit(true);
  shape.SetMaterial(material);
  GameObject* bar = runtime.CreateObject("Bar", image->gameObject().parent());
  RectTransform& rt = RectTransform::Of(*bar);
  rt.SetAnchors({0, 0}, {1, 0});
  rt.SetPivot({0.5f, 0});
  rt.SetSizeDelta({0, 50});
  rt.SetAnchoredPosition({0, 0});
  bar->AddComponent<Image>().SetColor(Color::Rgb(0, 0, 255));
  runtime.Frame(1.0 / 60);

  const unsigned blue = Rgba(0, 0, 255), green = Rgba(0, 200, 0);
  const Picture first = test::RenderPicture(runtime, kWidth, kHeight);
  EXPECT_EQ(first.Rgba(kWidth / 2, kHeight - 5), blue);
  EXPECT_EQ(first.Rgba(5, kHeight / 2), green);
  // Drawn again, the world is left out under the bar: the same picture.
  const Picture second = test::RenderPicture(runtime, kWidth, kHeight);
  EXPECT_TRUE(second.rgba == first.rgba);
  // The bar see-through, then gone: the world shows there at once, not what was last drawn.
  bar->GetComponent<Image>()->SetColor(Color{0, 0, 1, 0.5f});
  runtime.Frame(1.0 / 60);
  const unsigned half = test::RenderPicture(runtime, kWidth, kHeight).Rgba(kWidth / 2, kHeight - 5);
  EXPECT_NE(half, blue);
  EXPECT_GT((half >> 16) & 255, 50u);  // green shows through
  bar->SetActive(false);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(RenderAndRead(kWidth / 2, kHeight - 5), green);
  bar->SetActive(true);
  bar->GetComponent<Image>()->SetColor(Color::Rgb(0, 0, 255));
  runtime.Frame(1.0 / 60);
  RenderAndRead(0, 0);
  bar->SetActive(false);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(RenderAndRead(kWidth / 2, kHeight - 5), green);
}

TEST_F(SceneRendererTest, FillsAndGroupAlphaChangeWhatIsDrawn) {
  // Left half filled: the right part of the square shows the background.
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillOrigin(FillOrigin::Left);
  image->SetFillAmount(0.5f);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(RenderAndRead(kWidth / 2 - 10, kHeight / 2), Rgba(255, 0, 0));
  EXPECT_NE(RenderAndRead(kWidth / 2 + 10, kHeight / 2), Rgba(255, 0, 0));

  image->SetFillAmount(0.0f);
  runtime.Frame(1.0 / 60);
  EXPECT_NE(RenderAndRead(kWidth / 2 - 10, kHeight / 2), Rgba(255, 0, 0));

  // A transparent group hides the square entirely: the middle looks like the sky beside it
  // (the sky is a vertical gradient, so compare along the row).
  image->SetFillAmount(1.0f);
  image->gameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(RenderAndRead(kWidth / 2, kHeight / 2), RenderAndRead(2, kHeight / 2));
}

TEST_F(SceneRendererTest, TextIsDrawnWithTheSystemFont) {
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
  image->SetColor(Color::Clear());
  GameObject* label = runtime.CreateObject("Label", &image->gameObject());
  RectTransform::Of(*label).SetSizeDelta({40, 40});
  Text& text = label->AddComponent<Text>();
  text.SetText("W");
  text.SetFontSize(36);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetColor(Color::Black());
  runtime.Frame(1.0 / 60);

  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);
  int dark = 0;
  for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
      if ((target.Rgba(x, y) >> 24) < 60) ++dark;
    }
  }
  EXPECT_GT(dark, 40);
}

TEST_F(SceneRendererTest, SolidSeeThroughAndTextKeepTheirOrderOverEachOther) {
  // Back to front over the red square: a half-clear blue bar, a solid green block on the bar,
  // a black glyph, and a solid white block over part of the glyph. Solid colour, blended colour
  // and glyphs are drawn differently; what comes later must still cover what came before, and
  // only the see-through bar may let the red show.
  auto add = [&](const char* name, Vector2 at, Vector2 size) -> GameObject* {
    GameObject* object = runtime.CreateObject(name, &image->gameObject());
    RectTransform& rt = RectTransform::Of(*object);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return object;
  };
  add("Bar", {0, 0}, {40, 20})->AddComponent<Image>().SetColor(Color{0, 0, 1, 0.5f});
  add("Block", {-10, 0}, {10, 10})->AddComponent<Image>().SetColor(Color::Rgb(0, 255, 0));
  Text* text = nullptr;
  if (fonts.available()) {
    text = &add("Glyph", {10, 0}, {20, 20})->AddComponent<Text>();
    text->SetText("M");
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::Black());
  }
  add("Cover", {10, 0}, {6, 6})->AddComponent<Image>().SetColor(Color::White());
  runtime.Frame(1.0 / 60);
  const Picture target = test::RenderPicture(runtime, kWidth, kHeight);

  const int cx = kWidth / 2, cy = kHeight / 2;
  struct Case {
    const char* what;
    int x, y;
    unsigned rgba;
  };
  const Case cases[] = {
      {"red square alone", cx, cy - 15, Rgba(255, 0, 0)},
      {"half-clear blue over red", cx - 3, cy + 8, Rgba(127, 0, 128)},
      {"solid green over the bar", cx - 10, cy, Rgba(0, 255, 0)},
      {"solid white over the glyph", cx + 10, cy, Rgba(255, 255, 255)},
  };
  for (const Case& c : cases) {
    const unsigned got = target.Rgba(c.x, c.y);
    // Blending rounds either way by one step.
    for (int shift = 8; shift < 32; shift += 8) {
      const int want = static_cast<int>((c.rgba >> shift) & 0xff), have = static_cast<int>((got >> shift) & 0xff);
      EXPECT_LE(std::abs(want - have), 1) << c.what << ": got " << std::hex << got;
    }
  }
  if (text != nullptr) {
    // The glyph's ink still shows around the white block: it was drawn over the bar.
    int dark = 0;
    for (int y = cy - 10; y < cy + 10; ++y) {
      for (int x = cx + 1; x < cx + 20; ++x) {
        if ((target.Rgba(x, y) >> 24) < 60 && ((target.Rgba(x, y) >> 8) & 0xff) < 60) ++dark;
      }
    }
    EXPECT_GT(dark, 10);
  }
}

}  // namespace
}  // namespace orvane::render

/*
 * Draws levels and the path driven through them into one PNG, cut into rows like lines of text.
 * All levels are built in a single runtime, stacked downwards, and every title and row gets an
 * orthographic camera with its own band of the picture. The work takes two passes: the first
 * builds the levels and measures their rows, the second places the cameras, which need the total
 * height. A level that can't be read, parsed or built ends the work with a message before anything
 * is drawn.
 */
#include "TrackRenderer.h"

#include <algorithm>
#include <cmath>

#include "DrivePolicy.h"
#include "LevelProof.h"
#include "RaceSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"
#include "race/LevelLoader.h"
#include "race/LevelParser.h"
#include "app/gl/SceneRenderer.h"

namespace orvane::levels {

using namespace platform;

namespace {

// Levels sit this far apart in the picture's world so no row sees another level.
constexpr float LevelSpacing = 1000.0f;
constexpr int TitleHeight = 34;

// Starts inside out, so the first Add sets both ends, and minY > maxY afterwards means that
// nothing was added.
struct Span {
  float minY = 1e9f;
  float maxY = -1e9f;
  void Add(float y) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// The road's top surface between x0 and x1 (a ground loop's two bottom corners left out).
Span RoadSpan(const LevelDocument& doc, float x0, float x1) {
  Span span;
  for (const LevelPiece& p : doc.Pieces) {
    if (p.Kind != LevelPieceKind::Ground || !p.Shape || p.Shape->Points.size() < 3) continue;
    const auto& points = p.Shape->Points;
    // Relies on a loop listing its bottom corners first, the order TrackBuilder::GroundPieces
    // writes. An open chain has no such corners, so all its points count.
    const std::size_t first = p.Shape->Loop ? 2 : 0;
    for (std::size_t i = first; i < points.size(); ++i) {
      const float x = points[i].x + p.Position.x;
      if (x >= x0 && x <= x1) span.Add(points[i].y + p.Position.y);
    }
  }
  return span;
}

// Takes the furthest finish to the right; a level without one gives 0.
float TrackEnd(const LevelDocument& doc) {
  float end = 0;
  for (const LevelPiece& p : doc.Pieces) {
    if (p.Kind == LevelPieceKind::Finish) end = std::max(end, p.Position.x);
  }
  return end;
}

// Splits the drive into runs with the same Pressing value and gives each its own line: orange
// while pressed, blue otherwise. Each run also takes the first state of the next, so the lines
// meet: with presses off, off, on, on, the first line covers states 0 to 2 and the second 2 to 3.
void AddPath(Runtime& rt, GameObject& container, const std::vector<CarState>& states) {
  std::size_t start = 0;
  while (start + 1 < states.size()) {
    std::size_t end = start + 1;
    while (end < states.size() && states[end].Pressing == states[start].Pressing) ++end;
    std::vector<Vector3> points;
    for (std::size_t i = start; i < std::min(end + 1, states.size()); i += 1) {
      points.emplace_back(states[i].Position.x, states[i].Position.y, -1.5f);
    }
    GameObject* o = rt.CreateObject("Path", &container);
    auto& line = o->AddComponent<LineRenderer>();
    // The states are in the level's own coordinates, so the line has to move with its container to
    // land on the right level.
    line.SetUseWorldSpace(false);
    line.SetPositions(std::move(points));
    line.SetWidth(0.35f, 0.35f);
    const Color color = states[start].Pressing ? Color::Rgb(255, 140, 20) : Color::Rgb(40, 120, 255);
    line.SetColors(color, color);
    start = end;
  }
}

}  // namespace

std::string TrackRenderer::Render(const std::filesystem::path& assetsDir, const std::vector<int>& levels,
                                  const std::filesystem::path& file, const Options& options) {
  if (levels.empty()) return "no level to draw";
  Runtime rt(RuntimeOptions{assetsDir, {}});
  rt.log().SetSink([](LogLevel, std::string_view) {});
  rt.Set<IAudioDevice>(std::make_unique<desktop::SilentAudioDevice>());
  rt.Get<RenderSettings>().SetFog(false);
  rt.Frame(0);

  struct Row {
    float x0, centreY;
    int pixels;
  };
  // Holds one entry per level in the order of levels. The second pass works out each level's
  // vertical offset from its index here, so a level must not be skipped without an entry.
  std::vector<std::pair<int, std::vector<Row>>> sheet;
  // One scale serves the whole sheet: a width of 1200 over 120 metres gives 10 pixels per metre.
  const float pixelsPerMetre = static_cast<float>(options.Width) / options.MetresPerRow;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const int n = levels[k];
    const auto levelFile = LevelProof::LevelFile(assetsDir / "Levels", n);
    bool ok = false;
    const std::string text = ReadText(levelFile, &ok);
    if (!ok) return "no level file " + levelFile.string();
    auto parsed = LevelParser::Parse(text, "Levels/Level" + std::to_string(n));
    if (!parsed) return parsed.error;
    GameObject* container = rt.CreateObject("Sheet" + std::to_string(n));
    container->transform().SetPosition(Vector3(0, -LevelSpacing * static_cast<float>(k), 0));
    if (!LevelLoader::Build(rt, parsed.value, container)) return "Level" + std::to_string(n) + " did not build";

    std::vector<CarState> path;
    if (options.DrawProof) {
      // The proof's path, or where plain driving goes when there is no proof yet.
      auto proof = LevelProof::Parse(ReadText(LevelProof::ProofFile(assetsDir / "Levels", n), &ok));
      RaceSetup setup;
      setup.RecordPath = true;
      // ok now tells whether the proof file was read; a file that was read but does not parse also
      // falls back to plain driving.
      if (ok && proof) {
        // The trace is replayed with the car named in the proof, since the same presses on another
        // car could take another path.
        setup.CarId = proof.value.CarId;
        path = RaceSession::RunLevel(assetsDir, n, RaceSession::Replay(proof.value.Trace), setup).States;
      } else {
        path = RaceSession::RunLevel(assetsDir, n, DrivePolicy().AsController(), setup).States;
      }
      AddPath(rt, *container, path);
    }

    const float end = TrackEnd(parsed.value) + 40.0f;
    std::vector<Row> rows;
    // Rows begin 12 metres left of the origin and run on past the finish. With the finish at 300
    // and 120 metres per row, end is 340 and rows start at -12, 108 and 228.
    for (float x0 = -12.0f; x0 < end; x0 += options.MetresPerRow) {
      const float x1 = x0 + options.MetresPerRow;
      Span span = RoadSpan(parsed.value, x0, x1);
      for (const CarState& s : path) {
        if (s.Position.x >= x0 && s.Position.x <= x1) span.Add(s.Position.y);
      }
      // A window with no road points and no path would otherwise carry the huge starting values
      // into the row's size.
      if (span.minY > span.maxY) span = Span{0, 0};
      // A row tall enough for the road and the flights over it, within reason.
      const int pixels = std::clamp(static_cast<int>(std::ceil((span.maxY - span.minY + 8.0f) * pixelsPerMetre)),
                                    options.RowHeight, options.RowHeight * 5 / 2);
      // Taken from the clamped pixel count, not the span, so the scale stays the same when a row
      // was cut short or padded.
      const float halfHeight = 0.5f * static_cast<float>(pixels) / pixelsPerMetre;
      // Keep the road in view; the highest flights may leave the row at the top.
      float centre = 0.5f * (span.minY + span.maxY) + 2.0f;
      // Leaves at least 3 metres below the lowest point. For a span of 0 to 10 and a row 18 metres
      // tall, the middle would be 7, but this lowers it to 6, showing -3 to 15.
      centre = std::min(centre, span.minY + halfHeight - 3.0f);
      rows.push_back({x0, centre, pixels});
    }
    sheet.emplace_back(n, rows);
  }

  // Camera rects are fractions of the whole picture, so its height must be known before the first
  // camera is placed.
  int height = 0;
  for (const auto& [n, rows] : sheet) {
    height += TitleHeight;
    for (const Row& row : rows) height += row.pixels;
  }
  const int width = options.Width;
  int top = 0;
  int order = 0;
  for (std::size_t k = 0; k < sheet.size(); ++k) {
    const auto& [n, rows] = sheet[k];
    // The title: a thin camera over empty sky with a label in it.
    {
      // Half the level spacing above the level's origin, midway to the level before it, which
      // keeps the label out of the row views.
      const float y = -LevelSpacing * static_cast<float>(k) + 500.0f;
      GameObject* label = rt.CreateObject("Title" + std::to_string(n));
      label->transform().SetPosition(Vector3(-10.0f, y, 0));
      auto& mesh = label->AddComponent<TextMesh>();
      mesh.SetText("Level " + std::to_string(n));
      mesh.SetColor(Color::Rgb(30, 36, 48));
      mesh.SetFontSize(22);
      mesh.SetCharacterSize(0.6f * options.MetresPerRow * static_cast<float>(TitleHeight) / static_cast<float>(width) /
                            2.2f);
      mesh.SetAnchor(TextAnchor::MiddleLeft);
      GameObject* cameraObject = rt.CreateObject("TitleCamera");
      // Orthographic size is half the view's height, here that of the title strip in metres at the
      // rows' scale: 120 metres across 1200 pixels makes a 34 pixel strip 3.4 metres tall, so half
      // is 1.7.
      const float half = 0.5f * options.MetresPerRow * static_cast<float>(TitleHeight) / static_cast<float>(width);
      cameraObject->transform().SetPosition(Vector3(-12.0f + 0.5f * options.MetresPerRow, y, -100.0f));
      auto& camera = cameraObject->AddComponent<Camera>();
      camera.SetOrthographic(true);
      camera.SetOrthographicSize(half);
      camera.SetFarClipPlane(300.0f);
      camera.SetClearFlags(CameraClearFlags::SolidColor);
      camera.SetBackgroundColor(Color::Rgb(236, 240, 246));
      camera.SetAspect(static_cast<float>(width) / static_cast<float>(TitleHeight));
      // Rects measure from the bottom while top counts down from the upper edge, hence the
      // subtraction: in a picture 400 high the first title starts at 1 - 34/400 = 0.915 and
      // reaches 1.
      camera.SetRect(Rect{0, 1.0f - static_cast<float>(top + TitleHeight) / static_cast<float>(height), 1.0f,
                          static_cast<float>(TitleHeight) / static_cast<float>(height)});
      camera.SetDepth(static_cast<float>(order++));
      top += TitleHeight;
    }
    for (const Row& row : rows) {
      GameObject* cameraObject = rt.CreateObject("RowCamera");
      // centreY was measured in level coordinates, so it needs the same downward shift as the
      // level's container.
      cameraObject->transform().SetPosition(
          Vector3(row.x0 + 0.5f * options.MetresPerRow, row.centreY - LevelSpacing * static_cast<float>(k), -100.0f));
      auto& camera = cameraObject->AddComponent<Camera>();
      camera.SetOrthographic(true);
      camera.SetOrthographicSize(0.5f * static_cast<float>(row.pixels) / pixelsPerMetre);
      camera.SetFarClipPlane(300.0f);
      camera.SetClearFlags(CameraClearFlags::SolidColor);
      camera.SetBackgroundColor(Color::Rgb(178, 214, 244));
      camera.SetAspect(static_cast<float>(width) / static_cast<float>(row.pixels));
      // The band is 2 pixels shorter than the row at its upper edge, leaving a thin line between
      // it and what lies above.
      camera.SetRect(Rect{0, 1.0f - static_cast<float>(top + row.pixels) / static_cast<float>(height), 1.0f,
                          static_cast<float>(row.pixels - 2) / static_cast<float>(height)});
      camera.SetDepth(static_cast<float>(order++));
      top += row.pixels;
    }
  }
  rt.Frame(1.0 / 60.0);

  std::string error;
  auto renderer = render::HeadlessRenderer::Create(error);
  if (!renderer) {
    rt.Quit();
    return "no OpenGL ES 3 context for the picture: " + error;
  }
  const render::Picture picture = renderer->Draw(rt, width, height, error);
  // With an empty picture nothing is saved, and the text passed through Draw is returned instead.
  if (!picture.empty()) error = picture.SavePng(file);
  rt.Quit();
  return error;
}

}  // namespace orvane::levels

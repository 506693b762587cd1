/*
 * Joins the tolerance command's text with the level proofs, draws the result as lines and labels
 * in an engine scene seen by an orthographic camera, and prints the table and averages. Command
 * runs Read, Render and Table in that order, so nothing reaches standard output unless the picture
 * was saved. Points stay in ascending level order, which Render and Command rely on when they take
 * the last point as the highest level. Failures travel as text, and Command turns them into exit
 * codes.
 */
#include "CurvePlot.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "LevelDesigner.h"
#include "LevelProof.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/TextAnchor.h"
#include "app/gl/SceneRenderer.h"

namespace orvane::levels {

using namespace platform;

namespace {

// Pixels. The ratio of the two also sets the camera's height and aspect, so changing one changes
// how much of the plot is seen above and below.
constexpr int Width = 1800;
constexpr int Height = 700;
// World units: two per level across, 100 for the full height of either scale.
constexpr float XPerLevel = 2.0f;
// The horizontal extent of the picture in world units. Level 122 sits at 244, which leaves room on
// both sides for the scale labels.
constexpr float Left = -30.0f;
constexpr float Right = 268.0f;
// The race length at the top of the right-hand scale: 30 s is drawn at height 50, and a race over
// 60 s rises above the grid.
constexpr float MaxSeconds = 60.0f;

const Color ToleranceColor = Color::Rgb(230, 110, 20);
const Color LengthColor = Color::Rgb(40, 110, 230);
const Color TargetColor = Color::Rgb(30, 160, 70);
const Color GridColor = Color::Rgb(210, 214, 222);
const Color InkColor = Color::Rgb(40, 44, 56);

float X(float level) { return level * XPerLevel; }

void Line(Runtime& rt, std::vector<Vector3> points, Color color, float width) {
  GameObject* o = rt.CreateObject("Line");
  auto& line = o->AddComponent<LineRenderer>();
  line.SetPositions(std::move(points));
  line.SetWidth(width, width);
  line.SetColors(color, color);
}

void Text(Runtime& rt, const std::string& text, Vector2 at, Color color, TextAnchor anchor, float size = 1.0f) {
  GameObject* o = rt.CreateObject("Label");
  // The camera looks from z -100, so a smaller z is nearer: labels at -2 lie in front of every
  // line, whose depths run from 0 to -1.5.
  o->transform().SetPosition(Vector3(at, -2.0f));
  auto& mesh = o->AddComponent<TextMesh>();
  mesh.SetText(text);
  mesh.SetColor(color);
  mesh.SetFontSize(22);
  mesh.SetCharacterSize(size);
  mesh.SetAnchor(anchor);
}

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
  return text;
}

}  // namespace

std::vector<CurvePoint> CurvePlot::Read(const std::filesystem::path& assetsDir, const std::string& toleranceText,
                                        std::string* error) {
  // Keyed by level, so the points come out sorted whatever the input order, and a level given
  // twice keeps its later line.
  std::map<int, CurvePoint> byLevel;
  std::istringstream lines(toleranceText);
  std::string line;
  while (std::getline(lines, line)) {
    CurvePoint p;
    // "Level12: 45 of 50 runs" gives 12, 45 and 50. Lines of another shape are skipped, and so are
    // those with no runs, which have no share to plot.
    if (std::sscanf(line.c_str(), "Level%d: %d of %d runs", &p.Level, &p.Finished, &p.Runs) == 3 && p.Runs > 0) {
      byLevel[p.Level] = p;
    }
  }
  std::vector<CurvePoint> points;
  for (auto& [level, p] : byLevel) {
    bool ok = false;
    auto proof = LevelProof::Parse(ReadText(LevelProof::ProofFile(assetsDir / "Levels", level), &ok));
    // One unreadable proof gives up the whole curve, so the caller never gets a list with a level
    // silently left out.
    if (!ok || !proof) {
      if (error) *error = "Level" + std::to_string(level) + " has no readable proof";
      return {};
    }
    p.FinishStep = proof.value.FinishStep;
    points.push_back(p);
  }
  if (points.empty() && error) *error = "no tolerance lines (\"LevelN: F of R runs ...\") on the input";
  return points;
}

std::string CurvePlot::Table(const std::vector<CurvePoint>& points) {
  std::string out;
  for (const CurvePoint& p : points) {
    char row[128];
    // A step lasts 0.02 s: level 12 finishing at step 1500 with 45 of 50 runs gives "| 12 | 1500 |
    // 30.00 s | 45 of 50 | 90 % |".
    std::snprintf(row, sizeof row, "| %d | %d | %.2f s | %d of %d | %.0f %% |\n", p.Level, p.FinishStep,
                  p.FinishStep * 0.02, p.Finished, p.Runs, p.Share() * 100.0f);
    out += row;
  }
  return out;
}

std::string CurvePlot::Render(const std::vector<CurvePoint>& points, const std::filesystem::path& file) {
  // Must come first, since the code below reads the last point.
  if (points.empty()) return "no level to plot";
  Runtime rt(RuntimeOptions{{}, {}});
  // The runtime is here only to draw, so its log lines are dropped and its sound goes to a silent
  // device.
  rt.log().SetSink([](LogLevel, std::string_view) {});
  rt.Set<IAudioDevice>(std::make_unique<desktop::SilentAudioDevice>());
  rt.Get<RenderSettings>().SetFog(false);
  rt.Frame(0);

  const float last = static_cast<float>(points.back().Level);
  // The grid: quarters of either scale, and every tenth level.
  for (int q = 0; q <= 4; ++q) {
    // One grid line serves both scales: q = 3 lies at 75 and reads "75 %" on the left and "45 s"
    // on the right.
    const float y = 25.0f * static_cast<float>(q);
    Line(rt, {Vector3(X(0.5f), y, 0), Vector3(X(last + 0.5f), y, 0)}, q == 0 ? InkColor : GridColor, 0.25f);
    Text(rt, std::to_string(25 * q) + " %", Vector2(X(0.0f) - 2.0f, y), ToleranceColor, TextAnchor::MiddleRight);
    Text(rt, std::to_string(static_cast<int>(MaxSeconds) * q / 4) + " s", Vector2(X(last + 1.0f) + 2.0f, y),
         LengthColor, TextAnchor::MiddleLeft);
  }
  for (int level = 10; level <= static_cast<int>(last); level += 10) {
    Line(rt, {Vector3(X(static_cast<float>(level)), 0, 0), Vector3(X(static_cast<float>(level)), 100, 0)}, GridColor,
         0.2f);
    Text(rt, std::to_string(level), Vector2(X(static_cast<float>(level)), -4.0f), InkColor, TextAnchor::MiddleCenter);
  }
  // The targets: tolerance at least 95 % over levels 1-10, at most 85 % over 56-65 and at most
  // 65 % over 113-122.
  const struct { float from, to, share; } targets[] = {{1, 10, 0.95f}, {56, 65, 0.85f}, {113, 122, 0.65f}};
  for (const auto& t : targets) {
    // Half a level is added at either end so the bar covers its outer levels fully: 1 to 10 spans
    // x 1 to 21. Its depth of -0.5 keeps it behind the curves.
    Line(rt, {Vector3(X(t.from - 0.5f), t.share * 100, -0.5f), Vector3(X(t.to + 0.5f), t.share * 100, -0.5f)},
         TargetColor, 0.9f);
  }
  // What the design aims at, level by level.
  std::vector<Vector3> aim;
  for (const CurvePoint& p : points) {
    aim.emplace_back(X(static_cast<float>(p.Level)), LevelDesigner::TargetTolerance(p.Level) * 100.0f, -0.7f);
  }
  Line(rt, aim, TargetColor, 0.25f);
  std::vector<Vector3> tolerance, length, mean;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CurvePoint& p = points[i];
    tolerance.emplace_back(X(static_cast<float>(p.Level)), p.Share() * 100.0f, -1.0f);
    // Scaled to the shared height of 100: 1500 steps are 30 s, half of MaxSeconds, so 50.
    length.emplace_back(X(static_cast<float>(p.Level)), p.FinishStep * 0.02f / MaxSeconds * 100.0f, -1.0f);
    // The running mean over ten levels shows the trend through the breathers.
    float sum = 0;
    int n = 0;
    // The window is the last ten points, not level numbers: i = 14 sums points 5 to 14. Before i =
    // 9 it is shorter and its sum goes unused.
    for (std::size_t k = i >= 9 ? i - 9 : 0; k <= i; ++k, ++n) sum += points[k].Share();
    // Placed at the middle of its window, not its end: the mean of levels 1 to 10 is drawn at 5.5.
    if (i >= 9) mean.emplace_back(X(static_cast<float>(p.Level) - 4.5f), sum / static_cast<float>(n) * 100.0f, -1.5f);
  }
  Line(rt, tolerance, ToleranceColor, 0.35f);
  // A line needs two points, so the mean is drawn from eleven levels on.
  if (mean.size() > 1) Line(rt, mean, Color::Rgb(150, 50, 10), 1.1f);
  Line(rt, length, LengthColor, 0.5f);
  // The legend: each caption has the colour of its curve and stands just above the 100 line.
  Text(rt, "tolerance per level (perturbed proof replays that finish)", Vector2(X(1), 104.0f), ToleranceColor,
       TextAnchor::MiddleLeft);
  Text(rt, "its ten-level mean", Vector2(X(62), 104.0f), Color::Rgb(150, 50, 10), TextAnchor::MiddleLeft);
  Text(rt, "race length (the proof's finish)", Vector2(X(80), 104.0f), LengthColor, TextAnchor::MiddleLeft);
  Text(rt, "targets, the design's aim", Vector2(X(106), 104.0f), TargetColor, TextAnchor::MiddleLeft);
  Text(rt, "level", Vector2(X(last * 0.5f), -7.0f), InkColor, TextAnchor::MiddleCenter);

  GameObject* cameraObject = rt.CreateObject("PlotCamera");
  // Chosen so that the width seen is exactly Left to Right: 0.5 * 298 * 700 / 1800 is about 57.9.
  // Centred on y 49, the view runs from about -9 to 107, enough for the "level" caption at -7 and
  // the legend at 104.
  const float halfHeight = 0.5f * (Right - Left) * static_cast<float>(Height) / static_cast<float>(Width);
  cameraObject->transform().SetPosition(Vector3(0.5f * (Left + Right), 49.0f, -100.0f));
  auto& camera = cameraObject->AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(halfHeight);
  camera.SetFarClipPlane(300.0f);
  camera.SetClearFlags(CameraClearFlags::SolidColor);
  camera.SetBackgroundColor(Color::Rgb(250, 251, 253));
  camera.SetAspect(static_cast<float>(Width) / static_cast<float>(Height));
  rt.Frame(1.0 / 60.0);

  std::string error;
  auto renderer = render::HeadlessRenderer::Create(error);
  if (renderer) {
    const render::Picture picture = renderer->Draw(rt, Width, Height, error);
    // Saving replaces the error text with its own result; if there is no renderer or the picture
    // is empty, the earlier text is what gets returned.
    if (!picture.empty()) error = picture.SavePng(file);
  }
  // No step above returns early once the runtime exists, so it is shut down on failure as well.
  rt.Quit();
  return error;
}

// Returns 2 when no output file is given, 1 when reading or drawing fails and 0 on success.
int CurvePlot::Command(const std::filesystem::path& assetsDir, const std::filesystem::path& file) {
  if (file.empty()) {
    std::fprintf(stderr, "orvane-levels: curve wants --out FILE.png\n");
    return 2;
  }
  // Takes standard input to its end. The extra parentheses keep this from being parsed as a
  // function declaration.
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string error;
  const std::vector<CurvePoint> points = Read(assetsDir, input, &error);
  if (points.empty()) {
    std::fprintf(stderr, "orvane-levels: curve: %s\n", error.c_str());
    return 1;
  }
  error = Render(points, file);
  if (!error.empty()) {
    std::fprintf(stderr, "orvane-levels: %s\n", error.c_str());
    return 1;
  }
  std::fputs(Table(points).c_str(), stdout);
  // Averages over each ten levels, and the three the targets name.
  auto mean = [&](int from, int to, bool share) {
    double sum = 0;
    int n = 0;
    for (const CurvePoint& p : points) {
      // Both ends are included, and a level absent from the input does not weigh on the mean.
      if (p.Level < from || p.Level > to) continue;
      sum += share ? p.Share() : p.FinishStep * 0.02;
      ++n;
    }
    // Guards the division when no point falls in the range.
    return n > 0 ? sum / n : 0.0;
  };
  for (int from = 1; from <= points.back().Level; from += 10) {
    // The last group is cut at the highest level: with 122 levels it is 121-122.
    const int to = std::min(from + 9, points.back().Level);
    std::printf("levels %d-%d: tolerance %s, race %.1f s\n", from, to, Percent(mean(from, to, true)).c_str(),
                mean(from, to, false));
  }
  // The same ranges as the target bars in Render; change them together.
  for (const auto& [from, to] : {std::pair{1, 10}, std::pair{56, 65}, std::pair{113, 122}}) {
    std::printf("target levels %d-%d: tolerance %s\n", from, to, Percent(mean(from, to, true)).c_str());
  }
  std::printf("wrote %s\n", file.string().c_str());
  return 0;
}

}  // namespace orvane::levels

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchRatio.h"
#include "HeadlessGame.h"
#include "RenderScreens.h"
#include "app/gl/Gl.h"
#include "app/gl/SceneRenderer.h"
#include "cpu_baseline/SoftwareFrame.h"
#include "platform/ui/UiQuery.h"

namespace {

using namespace orvane;
using namespace orvane::bench;

constexpr int kWidth = kRenderWidth;
constexpr int kHeight = kRenderHeight;
// How many times faster than the software path a GL frame must be.
constexpr double kGoal = 4.0;


// ORVANE_BENCH_PICTURES=DIR keeps both pictures of the frame, to look at what is measured.
void KeepPictures(const char* name, const render::Picture& gl, const render::Picture& cpu) {
  const char* dir = std::getenv("ORVANE_BENCH_PICTURES");
  if (dir == nullptr) return;
  for (const auto& [suffix, picture] : {std::pair{"-gl.png", &gl}, std::pair{"-cpu.png", &cpu}}) {
    const std::filesystem::path file = std::filesystem::path(dir) / (std::string(name) + suffix);
    if (const std::string why = picture->SavePng(file); !why.empty()) std::cerr << why << "\n";
  }
}

// One 1080 x 2340 frame of the screen through the GL renderer (finished on the GPU) and through
// the software path the game drew with before it, timed in alternating blocks so both see the
// same load. "x_faster_than_cpu" is cpu_ns over gl_ns, "goal" the least it may be;
// "picture_difference" is the mean per-channel difference of the two pictures (0..255), which
// says both drew the same frame. "gl_core_ms" and "cpu_core_ms" are the CPU time all threads
// spent on a frame: the software path uses one core, llvmpipe spreads its share over several,
// so a loaded machine slows the GL frame more than the software one.
void CpuVsGl(benchmark::State& state, Screen screen, const char* name) {
  HeadlessGame game;
  auto headless = OpenScreen(state, game, screen);
  if (!headless) return;
  std::string why;
  render::SceneRenderer& renderer = headless->renderer();
  cpu::SoftwareFrame software(kWidth, kHeight);
  if (!software.ok()) {
    state.SkipWithError(software.error().c_str());
    return;
  }
  if (!renderer.RenderOffscreen(*game.runtime, kWidth, kHeight, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const render::Picture glPicture = renderer.ReadOffscreen(kWidth, kHeight, why);
  software.Draw(*game.runtime);
  const render::Picture cpuPicture = software.Read();
  if (glPicture.empty() || cpuPicture.empty()) {
    state.SkipWithError(glPicture.empty() ? why.c_str() : "the software path drew nothing");
    return;
  }
  KeepPictures(name, glPicture, cpuPicture);

  bool drawn = true;
  double glCore = 0, cpuCore = 0;
  std::int64_t frames = 0;
  AlternatingRatio(
      state, 2, kGoal,
      [&] {
        const double before = ProcessSeconds();
        software.Draw(*game.runtime);
        cpuCore += ProcessSeconds() - before;
        ++frames;
      },
      [&] {
        const double before = ProcessSeconds();
        drawn = renderer.RenderOffscreen(*game.runtime, kWidth, kHeight, why) && drawn;
        glFinish();
        glCore += ProcessSeconds() - before;
      });
  if (!drawn) state.SkipWithError(why.c_str());
  auto& counters = state.counters;
  counters["cpu_ns"] = counters["ours_ns"];
  counters["gl_ns"] = counters["bare_ns"];
  counters["x_faster_than_cpu"] = counters["ratio"];
  counters.erase("ours_ns");
  counters.erase("bare_ns");
  counters.erase("ratio");
  if (frames > 0) {
    counters["cpu_core_ms"] = cpuCore / static_cast<double>(frames) * 1e3;
    counters["gl_core_ms"] = glCore / static_cast<double>(frames) * 1e3;
  }
  counters["picture_difference"] = render::MeanDifference(glPicture, cpuPicture);
}

void BM_Render_RaceFrameCpuVsGl(benchmark::State& state) { CpuVsGl(state, Screen::Race, "race"); }
BENCHMARK(BM_Render_RaceFrameCpuVsGl)->Unit(benchmark::kMillisecond);

void BM_Render_MenuFrameCpuVsGl(benchmark::State& state) { CpuVsGl(state, Screen::Menu, "menu"); }
BENCHMARK(BM_Render_MenuFrameCpuVsGl)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "HeadlessGame.h"
#include "RenderScreens.h"
#include "app/gl/Gl.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/ShaderProgram.h"
#include "platform/ui/UiQuery.h"

namespace {

using namespace orvane;
using namespace orvane::bench;

constexpr int kWidth = kRenderWidth;
constexpr int kHeight = kRenderHeight;

// The floor a frame is held against, on the same context: a clear plus one full-screen
// textured quad, finished.
class Floor {
 public:
  bool Init(std::string& why) {
    const char* vs = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() { vUv = aPosition * 0.5 + 0.5; gl_Position = vec4(aPosition, 0.0, 1.0); })";
    const char* fs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv); })";
    if (!_program.Build(vs, fs, why)) return false;
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<std::uint8_t> pixels(256 * 256 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindVertexArray(0);
    return true;
  }
  void Draw() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glFinish();
  }

 private:
  render::ShaderProgram _program;
  GLuint _vao = 0, _vbo = 0, _texture = 0;
};


// A frame of the screen through the GL renderer at 1080 x 2340, finished on the GPU, timed in
// alternating blocks against the floor on the same context and frame, so both see the same load:
// "ratio" is frame over floor, "goal" the most it may be.
void RenderGl(benchmark::State& state, Screen screen, double goal) {
  HeadlessGame game;
  auto headless = OpenScreen(state, game, screen);
  if (!headless) return;
  std::string why;
  render::SceneRenderer& renderer = headless->renderer();
  Floor floor;
  if (!floor.Init(why) || !renderer.RenderOffscreen(*game.runtime, kWidth, kHeight, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  bool drawn = true;
  // The main thread's own time handing a frame over (walking the scene, building and uploading
  // triangles, the driver's binning): the part a binning rasterizer does not spread over its threads.
  double submitSeconds = 0;
  // Every thread's CPU time for a frame and for the floor: the work the rasterizer's threads do,
  // whatever share of the machine they got.
  double frameCpuSeconds = 0, floorCpuSeconds = 0;
  std::int64_t frames = 0, floors = 0;
  AlternatingRatio(
      state, 4, goal,
      [&] {
        const double cpuBefore = ProcessSeconds();
        const double before = ThreadSeconds();
        drawn = renderer.RenderOffscreen(*game.runtime, kWidth, kHeight, why) && drawn;
        submitSeconds += ThreadSeconds() - before;
        ++frames;
        glFinish();
        frameCpuSeconds += ProcessSeconds() - cpuBefore;
      },
      [&] {
        const double cpuBefore = ProcessSeconds();
        floor.Draw();
        floorCpuSeconds += ProcessSeconds() - cpuBefore;
        ++floors;
      });
  if (!drawn) state.SkipWithError(why.c_str());
  state.counters["submit_cpu_ms"] = frames > 0 ? submitSeconds / static_cast<double>(frames) * 1e3 : 0.0;
  state.counters["cpu_ratio"] = floors > 0 && floorCpuSeconds > 0
                                    ? frameCpuSeconds / static_cast<double>(frames) /
                                          (floorCpuSeconds / static_cast<double>(floors))
                                    : 0.0;
  state.counters["world_triangles"] = static_cast<double>(renderer.worldTriangles());
  state.counters["ui_draw_calls"] = static_cast<double>(renderer.uiDrawCalls());
}

void BM_Render_RaceFrameGl(benchmark::State& state) { RenderGl(state, Screen::Race, 3.0); }
BENCHMARK(BM_Render_RaceFrameGl)->Unit(benchmark::kMillisecond);

void BM_Render_MenuFrameGl(benchmark::State& state) { RenderGl(state, Screen::Menu, 2.0); }
BENCHMARK(BM_Render_MenuFrameGl)->Unit(benchmark::kMillisecond);

// The bare floor itself.
void BM_Render_FloorClearAndQuad(benchmark::State& state) {
  std::string why;
  auto headless = render::HeadlessRenderer::Create(why);
  Floor floor;
  render::FrameBuffer frame;
  if (!headless || !floor.Init(why) || !frame.Resize(kWidth, kHeight, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  frame.Bind();
  for (auto _ : state) floor.Draw();
}
BENCHMARK(BM_Render_FloorClearAndQuad)->Unit(benchmark::kMillisecond);

}  // namespace

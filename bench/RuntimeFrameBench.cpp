// The frame loop's own cost. Each pair is timed in alternating blocks in the same run and the
// first of the pair reports "ratio" against the second with its goal:
//   frame with 280 passive components + 20 that update / frame with only the 20;
//   a frame of a still UI tree of 1,093 elements / the same with a tree of 3;
//   the same two with one leaf moving each frame.
// Layout work follows what changed, so the size of a still tree costs nothing per frame; each
// prints the layout work it did per frame (layout_per_frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace orvane::platform;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

class Passive : public Component {};

class Ticking : public Component {
 public:
  int updates = 0;
  void FixedUpdate() override { ++updates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
};

std::unique_ptr<Runtime> QuietRuntime() {
  auto runtime = std::make_unique<Runtime>();
  runtime->log().SetSink([](LogLevel, std::string_view) {});
  runtime->Get<Input>().SetWindowSize(1080, 2340);
  return runtime;
}

void Populate(Runtime& runtime, int passive, int ticking) {
  for (int i = 0; i < passive + ticking; ++i) {
    GameObject* object = runtime.CreateObject("Object" + std::to_string(i));
    if (i % ((passive + ticking) / ticking) == 0) {
      object->AddComponent<Ticking>();
    } else {
      object->AddComponent<Passive>();
    }
  }
}

// Times `ours` and `bare` frames in alternating blocks; reports both and their ratio.
void Alternate(benchmark::State& state, Runtime& ours, Runtime& bare, double goal,
               const std::function<void()>& beforeEach = {}) {
  constexpr int Block = 50;
  double oursSeconds = 0;
  double bareSeconds = 0;
  // The layout work of our side over the timed frames (elements placed, rectangles worked out,
  // canvases fitted): a still tree shows none, one moving leaf one element a frame.
  auto layoutWork = [&ours] {
    const EventSystem* events = ours.Find<EventSystem>();
    if (events == nullptr) return std::uint64_t{0};
    const UiWork& w = events->work();
    return w.elementsPlaced + w.rectsWorkedOut + w.canvasesPlaced;
  };
  std::uint64_t work = 0;
  for (auto _ : state) {
    const std::uint64_t workBefore = layoutWork();
    const auto t0 = Clock::now();
    for (int i = 0; i < Block; ++i) {
      if (beforeEach) beforeEach();
      ours.Frame(kFrame);
      ours.EndFrame();
    }
    const auto t1 = Clock::now();
    work += layoutWork() - workBefore;
    for (int i = 0; i < Block; ++i) {
      if (beforeEach) beforeEach();
      bare.Frame(kFrame);
      bare.EndFrame();
    }
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations()) * Block;
  state.counters["ours_us"] = oursSeconds / frames * 1e6;
  state.counters["bare_us"] = bareSeconds / frames * 1e6;
  state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
  state.counters["goal"] = goal;
  state.counters["layout_per_frame"] = frames > 0 ? static_cast<double>(work) / frames : 0;
}

// Only components that override a phase are visited in it: 280 that override nothing cost
// (almost) nothing next to the 20 that do.
void BM_FramePassiveComponents(benchmark::State& state) {
  auto ours = QuietRuntime();
  auto bare = QuietRuntime();
  Populate(*ours, 280, 20);
  Populate(*bare, 0, 20);
  ours->Frame(0);
  bare->Frame(0);
  Alternate(state, *ours, *bare, 1.25);
}
BENCHMARK(BM_FramePassiveComponents)->Iterations(200);

// A canvas with a tree of images six deep, three wide at every level (1,093 elements).
void BuildTree(Runtime& runtime, GameObject* parent, int depth, RectTransform** leaf) {
  for (int i = 0; i < 3; ++i) {
    GameObject* child = runtime.CreateObject("Node" + std::to_string(i), parent);
    auto& rt = RectTransform::Of(*child);
    rt.SetAnchors(Vector2(0.1f * static_cast<float>(i), 0.1f), Vector2(0.1f * static_cast<float>(i) + 0.5f, 0.9f));
    rt.SetSizeDelta(Vector2(-4, -4));
    child->AddComponent<Image>();
    if (depth > 1) {
      BuildTree(runtime, child, depth - 1, leaf);
    } else if (*leaf == nullptr) {
      *leaf = &rt;
    }
  }
}

struct UiTree {
  explicit UiTree(int depth) : runtime(QuietRuntime()) {
    GameObject* canvas = runtime->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    BuildTree(*runtime, canvas, depth, &leaf);
    runtime->Frame(0);
  }
  std::unique_ptr<Runtime> runtime;
  RectTransform* leaf = nullptr;
};

// Nothing moves: the layout pass has nothing to do, however large the tree.
void BM_FrameStillUiTree(benchmark::State& state) {
  UiTree tree(6);
  UiTree small(1);
  Alternate(state, *tree.runtime, *small.runtime, 1.10);
}
BENCHMARK(BM_FrameStillUiTree)->Iterations(200);

// One leaf moves every frame: work for that leaf only.
void BM_FrameOneMovingLeaf(benchmark::State& state) {
  UiTree tree(6);
  UiTree small(1);
  float x = 0;
  Alternate(state, *tree.runtime, *small.runtime, 1.10, [&] {
    x += 0.5f;
    tree.leaf->SetAnchoredPosition(Vector2(x, 0));
    small.leaf->SetAnchoredPosition(Vector2(x, 0));
  });
}
BENCHMARK(BM_FrameOneMovingLeaf)->Iterations(200);

}  // namespace

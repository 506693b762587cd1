#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"

namespace orvane::platform {

// A real runtime on a fixed clock. The first frame (dt = 0) has already run, so every
// Step() advances game time by exactly `step` seconds.
class TweenFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.25;

  TweenFixture() {
    runtime.log().SetSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Debug) warnings.emplace_back(message);
    });
    runtime.Frame(0);
  }

  void Step(int frames = 1, double step = kStep) {
    for (int i = 0; i < frames; ++i) runtime.Frame(step);
  }
  // Runs frames until game time reaches `seconds` (measured from the fixture's first frame).
  void StepTo(double seconds) {
    while (runtime.time().timeAsDouble() + 1e-9 < seconds) runtime.Frame(kStep);
  }

  Runtime runtime;
  TweenManager& tweens = runtime.Get<TweenManager>();
  std::vector<std::string> warnings;
};

}  // namespace orvane::platform

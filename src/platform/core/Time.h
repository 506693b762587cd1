#pragma once

#include <chrono>

namespace orvane::platform {

// Game clock. Accumulators are double; what game code reads is float, as the rules are
// written in single precision. Inside a fixed step, time and deltaTime are the step's.
class Time {
 public:
  static constexpr double DefaultFixedDeltaTime = 0.02;
  static constexpr double DefaultMaximumDeltaTime = 1.0 / 3.0;

  Time();

  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const { return _inFixedStep ? _fixedTime : _time; }
  float deltaTime() const { return static_cast<float>(_inFixedStep ? _fixedDeltaTime : _deltaTime); }
  float unscaledTime() const { return static_cast<float>(_unscaledTime); }
  double unscaledTimeAsDouble() const { return _unscaledTime; }
  float unscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
  float fixedTime() const { return static_cast<float>(_fixedTime); }
  double fixedTimeAsDouble() const { return _fixedTime; }
  float fixedDeltaTime() const { return static_cast<float>(_fixedDeltaTime); }
  double fixedDeltaTimeAsDouble() const { return _fixedDeltaTime; }
  double maximumDeltaTime() const { return _maximumDeltaTime; }
  float timeScale() const { return _timeScale; }
  long long frameCount() const { return _frameCount; }
  bool inFixedStep() const { return _inFixedStep; }
  // Wall clock since the runtime started; moves within a frame.
  float realtimeSinceStartup() const;

  int targetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(double h) { _fixedDeltaTime = h; }
  void SetMaximumDeltaTime(double d) { _maximumDeltaTime = d < _fixedDeltaTime ? _fixedDeltaTime : d; }

  // Called by the runtime only.
  void BeginFrame(double rawDelta);
  bool NextFixedStep();
  void EndFixedSteps() { _inFixedStep = false; }

 private:
  std::chrono::steady_clock::time_point _start;
  double _time = 0;
  double _deltaTime = 0;
  double _unscaledTime = 0;
  double _unscaledDeltaTime = 0;
  double _fixedTime = 0;
  double _fixedDeltaTime = DefaultFixedDeltaTime;
  double _maximumDeltaTime = DefaultMaximumDeltaTime;
  float _timeScale = 1;
  long long _frameCount = 0;
  bool _firstFrame = true;
  bool _inFixedStep = false;
  int _targetFrameRate = 60;
};

}  // namespace orvane::platform

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/RaceMoments.h"

namespace orvane::app {
namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr double RaceStart = 10.0;

// A made-up race at 60 frames a second, `at(t)` giving the car's state t seconds after the start
// (negative: the menu before it).
RaceMoments Play(double from, double to, const std::function<RaceFrame(double)>& at) {
  RaceMoments moments;
  // Whole frames from the start, so t = 0 is a frame of its own.
  for (long i = std::lround(from / Frame); i < std::lround(to / Frame); ++i) {
    const double t = static_cast<double>(i) / 60.0;
    RaceFrame frame = at(t);
    frame.time = RaceStart + t;
    moments.Observe(frame);
  }
  return moments;
}

RaceFrame Driving(double climbDegrees) {
  RaceFrame f;
  f.racing = true;
  f.grounded = true;
  const double a = climbDegrees * M_PI / 180.0;
  f.velocity = {static_cast<float>(6.0 * std::cos(a)), static_cast<float>(6.0 * std::sin(a))};
  f.angle = static_cast<float>(climbDegrees);
  return f;
}

RaceFrame Flying(double since, double degreesPerSecond, double t) {
  RaceFrame f;
  f.racing = true;
  f.velocity = {6, 0};
  f.angularVelocity = static_cast<float>(degreesPerSecond);
  f.angle = static_cast<float>(degreesPerSecond * (t - since));
  return f;
}

// The race used below: a short hop that flips fast, a proper spin, a long slow float, a slope
// that steepens, single coins and a run of four, then the finish.
RaceFrame Race(double t) {
  RaceFrame f = Driving(0);
  if (t < 0) f.racing = false;
  if (t >= 2.0 && t < 2.2) f = Flying(2.0, 900, t);  // upside down, but too short a hop to count
  if (t >= 3.0 && t < 4.0) f = Driving(20);
  if (t >= 4.0 && t < 4.5) f = Driving(35);
  if (t >= 5.0 && t < 6.0) f = Driving(25);
  if (t >= 6.0 && t < 6.45) f = Flying(6.0, 300, t);  // the spin: 135 degrees round when it lands
  if (t >= 8.0 && t < 9.0) f = Flying(7.3, 100, t);   // tilted further, but hardly turning
  if (t >= 8.0 && t < 9.0) f.angularVelocity = 50;
  f.coins = (t >= 1.0) + (t >= 2.5) + (t >= 9.5) + (t >= 9.6) + (t >= 9.7) + (t >= 9.8);
  if (t >= 12.0) {
    f = Driving(40);  // climbs after the line count for nothing
    f.finished = true;
    f.racing = false;
    f.coins = 6;
  }
  return f;
}

TEST(RaceMoments, EachMomentIsTheFrameThatShowsItBest) {
  const RaceMoments moments = Play(-2.0, 14.0, Race);
  struct Case {
    RaceMoments::Moment moment;
    double from, to;
  };
  for (const Case& c : {Case{RaceMoments::Start, 0.7, 0.72}, Case{RaceMoments::Climb, 4.0, 4.02},
                        Case{RaceMoments::AirSpin, 6.38, 6.45}, Case{RaceMoments::CoinRun, 9.8, 9.82},
                        Case{RaceMoments::Finish, 12.4, 12.42}}) {
    SCOPED_TRACE(RaceMoments::Names[c.moment]);
    ASSERT_TRUE(moments.Seen(c.moment));
    EXPECT_GE(moments.SecondsIn(c.moment), c.from - 1e-6);
    EXPECT_LE(moments.SecondsIn(c.moment), c.to);
  }
}

TEST(RaceMoments, WhatARaceNeverHadStaysUnseen) {
  // Flat all the way, no coins, and it ends in a crash: the flow stops the race, no finish.
  const RaceMoments crash = Play(-1.0, 6.0, [](double t) {
    RaceFrame f = Driving(0);
    f.racing = t >= 0 && t < 4.0;
    return f;
  });
  EXPECT_TRUE(crash.Seen(RaceMoments::Start));
  for (auto moment : {RaceMoments::Climb, RaceMoments::AirSpin, RaceMoments::CoinRun, RaceMoments::Finish}) {
    EXPECT_FALSE(crash.Seen(moment)) << RaceMoments::Names[moment];
  }
  // In the menu nothing is a moment, however the car moves.
  const RaceMoments menu = Play(-5.0, 0.0, [](double t) {
    RaceFrame f = t < -3 ? Driving(30) : Flying(-3.0, 400, t);
    f.racing = false;
    f.coins = t > -1;
    return f;
  });
  for (int i = 0; i < RaceMoments::MomentCount; ++i) {
    EXPECT_FALSE(menu.Seen(static_cast<RaceMoments::Moment>(i))) << RaceMoments::Names[static_cast<std::size_t>(i)];
  }
}

}  // namespace
}  // namespace orvane::app

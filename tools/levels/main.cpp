#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "RaceSession.h"

using namespace orvane::levels;

int main(int argc, char** argv) {
  std::string file = argv[1];
  std::string policy = argc > 2 ? argv[2] : "hold";
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  RaceSetup setup;
  setup.RecordPath = true;
  if (getenv("CAR")) setup.CarId = atoi(getenv("CAR"));
  if (getenv("SETTLED")) setup.Start = StartMode::Settled;
  int last = -100;
  bool down = false;
  int spinFrom = argc > 3 ? std::stoi(argv[3]) : -1, spinTo = argc > 4 ? std::stoi(argv[4]) : -1;
  auto ctl = [&](const CarState& s) {
    bool want = true;
    if (policy == "smart") {
      want = s.AirSteps < 3;
      if (s.Step >= spinFrom && s.Step < spinTo) want = true;
    }
    if (want != down && s.Step - last >= 7) {
      down = want;
      last = s.Step;
    }
    if (s.Step % 10 == 0)
      std::printf("%4d x %7.2f y %6.2f a %7.1f v %5.2f,%5.2f c %d air %d %s\n", s.Step, s.Position.x, s.Position.y,
                  s.Angle, s.Velocity.x, s.Velocity.y, s.Contacts, s.AirSteps, down ? "D" : "");
    return down;
  };
  auto t0 = std::chrono::steady_clock::now();
  RaceResult r = RaceSession::RunText(ss.str(), ctl, setup);
  auto t1 = std::chrono::steady_clock::now();
  std::printf("%s steps %d maxX %.2f coins %d keys %d rot %d err %s  %.1f ms\n", OutcomeName(r.Outcome), r.Steps,
              r.MaxX, r.Coins, r.Keys, r.Rotations, r.Error.c_str(),
              std::chrono::duration<double, std::milli>(t1 - t0).count());
  return 0;
}

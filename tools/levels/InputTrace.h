#pragma once

#include <string>
#include <vector>

namespace orvane::levels {

// One press of the finger, in physics steps of the race: down at Down, up at Up (Up > Down).
struct Press {
  int Down = 0;
  int Up = 0;
  bool operator==(const Press&) const = default;
};

// What the player's finger does during a race: presses in time order. Step 0 is the first
// physics step after the start.
class InputTrace {
 public:
  // Presses and releases at least this many physics steps apart: 7 steps = 0.14 s, more than
  // 8 display frames at 60 per second, which a thumb can do.
  static constexpr int MinGapSteps = 7;

  InputTrace() = default;
  explicit InputTrace(std::vector<Press> presses) : _presses(std::move(presses)) {}

  const std::vector<Press>& Presses() const { return _presses; }
  std::vector<Press>& Presses() { return _presses; }
  bool Empty() const { return _presses.empty(); }
  // Whether the finger is down during step.
  bool IsDown(int step) const;
  // Every press and release, in order.
  std::vector<int> Events() const;
  static InputTrace FromEvents(const std::vector<int>& events);

  // Empty when every event is in order and at least minGap steps after the one before; else why not.
  std::string CheckPlayable(int minGap = MinGapSteps) const;

  bool operator==(const InputTrace&) const = default;

 private:
  std::vector<Press> _presses;
};

}  // namespace orvane::levels

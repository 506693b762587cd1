/*
 * Turns a race's finger presses into step queries, a flat event list and a playability check; in
 * that list even indices are presses and odd ones releases.
 */
#include "InputTrace.h"

namespace orvane::levels {

bool InputTrace::IsDown(int step) const {
  for (const Press& p : _presses) {
    // Presses are in time order, so a step before this one lies in a gap. Down is inclusive and Up
    // exclusive: {10, 17} holds steps 10 to 16.
    if (step < p.Down) return false;
    if (step < p.Up) return true;
  }
  return false;
}

std::vector<int> InputTrace::Events() const {
  std::vector<int> events;
  events.reserve(_presses.size() * 2);
  for (const Press& p : _presses) {
    events.push_back(p.Down);
    events.push_back(p.Up);
  }
  return events;
}

InputTrace InputTrace::FromEvents(const std::vector<int>& events) {
  std::vector<Press> presses;
  for (std::size_t i = 0; i + 1 < events.size(); i += 2) presses.push_back({events[i], events[i + 1]});
  // An odd last press stays down for the rest of the race.
  if (events.size() % 2 == 1) presses.push_back({events.back(), 1 << 30});
  return InputTrace(std::move(presses));
}

std::string InputTrace::CheckPlayable(int minGap) const {
  const std::vector<int> events = Events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] < 0)
      return "event " + std::to_string(i) + " is before the start (step " + std::to_string(events[i]) + ")";
    if (i == 0) continue;
    const int gap = events[i] - events[i - 1];
    // With a positive minGap this also refuses events out of order, since their gap is negative.
    if (gap < minGap) {
      return "event " + std::to_string(i) + " at step " + std::to_string(events[i]) + " is only " +
             std::to_string(gap) + " steps after the one before (at least " + std::to_string(minGap) + ")";
    }
  }
  return {};
}

}  // namespace orvane::levels

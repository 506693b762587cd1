#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvane::levels {

// Runs one job per level in a few worker processes (the game's runtime is one per thread of
// control, so processes, not threads) and hands back each job's text in the order given. A
// worker that dies leaves "crashed" for the jobs it had not finished.
class ParallelRunner {
 public:
  static constexpr const char* Crashed = "crashed";

  static std::vector<std::string> Map(const std::vector<int>& items, int jobs,
                                      const std::function<std::string(int)>& job);
};

}  // namespace orvane::levels

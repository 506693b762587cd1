#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DrivePolicy.h"

namespace orvane::levels {

// The orvane-levels command line: generate, solve, verify, tolerance, render.
class LevelTool {
 public:
  // The process exit code.
  int Run(const char* argv0, const std::vector<std::string>& args);

 private:
  int Generate();
  int Solve();
  int Verify();
  int Tolerance();
  int Render();
  int Drive();
  int Usage(const std::string& problem);
  bool ParseOptions(std::size_t first);
  std::vector<int> LevelsOrAll() const;
  std::string VerifyOne(int level) const;

  std::vector<std::string> _args;
  std::filesystem::path _assets;
  std::filesystem::path _out;
  std::vector<int> _levels;
  std::uint64_t _seed = 0;
  int _jobs = 1;
  int _runs = 0;  // 0: the proofs' own measure
  int _budget = 0;
  bool _all = false;
  bool _trace = false;
  bool _write = false;
  bool _allowMissing = false;
  int _car = 0;
  int _variant = -1;
  std::vector<Override> _overrides;
};

}  // namespace orvane::levels

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace orvane::app {

// Reads the command line of the game. Pure: creates nothing and prints nothing, so the caller
// decides what an error or --help does (usage on stdout, exit code 2 for errors).
class OptionsParser {
 public:
  static constexpr int ExitUsageError = 2;
  static constexpr int MaxWindowSide = 16384;

  struct Result {
    AppOptions options;
    bool helpRequested = false;
    std::string error;  // empty when the line was good
    bool ok() const { return error.empty(); }
  };

  // Where the environment of the process points the data folder.
  struct Environment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    static Environment FromProcess();
  };

  // args excludes the program name.
  static Result Parse(const std::vector<std::string>& args, const Environment& env);
  static Result Parse(int argc, char** argv);

  static std::string Usage(std::string_view program);
  // What a headless run of these options does and how it ends, in a sentence for the player.
  static std::string DescribeHeadlessRun(const AppOptions& options);
  // $XDG_DATA_HOME/orvane-drive when that is an absolute path, else ~/.local/share/orvane-drive.
  static std::optional<std::filesystem::path> DefaultDataDir(const Environment& env);
};

}  // namespace orvane::app

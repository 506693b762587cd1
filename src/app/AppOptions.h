#pragma once

#include <filesystem>
#include <optional>

namespace orvane::app {

// What the command line asked for, after defaults were filled in.
struct AppOptions {
  static constexpr int DefaultWindowWidth = 450;
  static constexpr int DefaultWindowHeight = 975;

  int windowWidth = DefaultWindowWidth;
  int windowHeight = DefaultWindowHeight;
  std::filesystem::path dataDir;
  bool headless = false;
  std::optional<long long> frames;
  std::optional<std::filesystem::path> screenshot;
  std::optional<int> autoplay;
  // The player's level to start at (written into the player record).
  std::optional<int> level;
  // Headless: one race by the bot, five of its moments written side by side into this PNG.
  std::optional<std::filesystem::path> raceStrip;
  // Headless: draw every frame, not only the one a screenshot keeps (to measure draw cost).
  bool drawEveryFrame = false;
  // Set when the game fell back to headless because no display was there.
  bool noDisplayDemo = false;
};

}  // namespace orvane::app

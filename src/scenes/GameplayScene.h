#pragma once

#include <filesystem>

#include "platform/core/Scene.h"

namespace orvane::platform {
class Runtime;
class Scene;
}  // namespace orvane::platform

namespace orvane {

inline constexpr const char* GameplaySceneName = "GameplayScene";

// How the gameplay scene is set up. Development mode races the level placed in the scene at
// once, with the camera rig, and puts the car back to its start after every finish or explosion.
struct GameplaySceneOptions {
  bool development = false;
  int developmentCarId = 0;
  // The level placed in the scene in development mode.
  int developmentLevel = 1;
  // Levels come from "Level<n>.json" in this folder instead of the game's resources (level
  // tools, tests); empty: the resources.
  std::filesystem::path levelsDir;
};

// The race, the menus and the result pages.
void BuildGameplayScene(platform::Runtime& runtime, platform::Scene& scene);
// A builder for the scene set up with these options (a development scene, for tools and tests).
platform::SceneBuilder GameplaySceneBuilder(const GameplaySceneOptions& options);

}  // namespace orvane

#pragma once

namespace orvane::platform {
class Runtime;
class Scene;
}  // namespace orvane::platform

namespace orvane {

inline constexpr const char* StarterSceneName = "StarterScene";

// The hub with every controller, the loading page and the boot driver.
void BuildStarterScene(platform::Runtime& runtime, platform::Scene& scene);

}  // namespace orvane

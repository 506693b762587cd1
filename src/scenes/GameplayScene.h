#pragma once

namespace orvane::platform {
class Runtime;
class Scene;
}  // namespace orvane::platform

namespace orvane {

inline constexpr const char* GameplaySceneName = "GameplayScene";

// The race, the menus and the result pages.
void BuildGameplayScene(platform::Runtime& runtime, platform::Scene& scene);

}  // namespace orvane

#pragma once

namespace orvane::platform {
class Runtime;
}

namespace orvane {

// The first scene of the build: it only loads the starter scene.
inline constexpr const char* LoaderSceneName = "LoaderScene";

// Registers every scene builder and object template of the game on the runtime.
void RegisterGameScenes(platform::Runtime& runtime);

}  // namespace orvane

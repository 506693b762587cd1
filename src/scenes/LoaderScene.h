#pragma once

namespace orvane::platform {
class Runtime;
class Scene;
}  // namespace orvane::platform

namespace orvane {

void BuildLoaderScene(platform::Runtime& runtime, platform::Scene& scene);

}  // namespace orvane

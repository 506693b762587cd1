#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Scene.h"

namespace orvane::platform {
class Image;
}

namespace orvane {

// Fades the screen to black, changes scene and fades back. Lives on the hub, and so does the
// canvas of DarkImage, so the fade survives the scene change.
class SceneLoadingController : public platform::Component {
 public:
  platform::Image* DarkImage = nullptr;

  void OpenScene(const std::string& sceneName);
  void OnDestroy() override;

 private:
  void OnActiveSceneChanged(platform::Scene* previous, platform::Scene& next);
  void StopListening();

  platform::Color _darkColor{0.0f, 0.0f, 0.0f, 0.0f};
  float _fadeInSpeed = 0.5f;
  float _fadeOutSpeed = 0.5f;
  platform::Event<platform::Scene*, platform::Scene&>::Token _sceneChangedToken = 0;
};

}  // namespace orvane

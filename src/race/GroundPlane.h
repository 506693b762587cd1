#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class GameObject;
}

class GameplayController;
class Level;

// Keeps the far ground plane below the current level. Tracks that run far downhill would
// otherwise sink through it, and the camera would show nothing but the plane's colour.
class GroundPlane : public platform::Component {
 public:
  // Room between the level's lowest drawn point and the plane's top.
  static constexpr float Clearance = 3.0f;

  class GameplayController* GameplayController = nullptr;
  // The plane's thickness (its top lies half of it above its position).
  float Thickness = 0.5f;

  void Start() override;
  void Update() override;

  // The lowest world y of anything the level draws; none when it draws nothing.
  static std::optional<float> LowestPoint(const platform::GameObject& level);

 private:
  void PlaceUnder(const Level* level);

  float _restY = 0.0f;
  platform::ObjectRef<Level> _placedFor;
  bool _placed = false;
};

}  // namespace orvane

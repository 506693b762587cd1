#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class Mover;
class Rotater;

// On the root of a loaded level: its number and design version, the moving parts the race
// starts, the finish line the progress bar measures to and the end-game object.
class Level : public platform::Component {
 public:
  int Id = 0;
  int Version = 1;
  std::vector<Rotater*> RotaterList;
  std::vector<Mover*> MoverList;
  platform::Transform* FinishLine = nullptr;
  platform::GameObject* EndGame = nullptr;  // hidden when the level is created

  void Awake() override;
};

}  // namespace orvane

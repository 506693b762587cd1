#pragma once

#include <algorithm>
#include <vector>

namespace orvane::platform {

class Camera;

// The enabled cameras of one runtime, in the order they were enabled.
class CameraList {
 public:
  void Add(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
  }
  void Remove(Camera* camera) { std::erase(_cameras, camera); }
  const std::vector<Camera*>& cameras() const { return _cameras; }

 private:
  std::vector<Camera*> _cameras;
};

}  // namespace orvane::platform

/*
 * Moves the ground plane once for each change of level, so that its top lies below what the level
 * draws. Update compares the controller's current level with the one last placed for, and
 * PlaceUnder measures the new level's shapes. Motion of the pieces afterwards is not followed.
 */
#include "race/GroundPlane.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ShapeRenderer.h"
#include "race/GameplayController.h"
#include "race/Level.h"

namespace orvane {

using namespace platform;

void GroundPlane::Start() { _restY = transform().position().y; }

void GroundPlane::Update() {
  const Level* level = GameplayController != nullptr ? GameplayController->CurrentLevel() : nullptr;
  // The flag is needed for the first frame: with no level yet both sides are null and would look
  // already placed.
  if (_placed && level == _placedFor.Get()) return;
  PlaceUnder(level);
}

void GroundPlane::PlaceUnder(const Level* level) {
  _placed = true;
  _placedFor = level != nullptr ? level->RefAs<Level>() : ObjectRef<Level>();
  float y = _restY;
  if (level != nullptr) {
    // Never higher than where the scene put it: shallow tracks keep the usual view.
    if (auto lowest = LowestPoint(level->gameObject())) y = std::min(y, *lowest - Clearance - 0.5f * Thickness);
  }
  // With a lowest point of -20 and a thickness of 0.5, y is -20 - 3 - 0.25 = -23.25, which puts
  // the top at -23.
  Vector3 position = transform().position();
  position.y = y;
  transform().SetPosition(position);
}

std::optional<float> GroundPlane::LowestPoint(const GameObject& level) {
  std::optional<float> lowest;
  std::vector<Vector3> corners;
  for (ShapeRenderer* shape : level.GetComponentsInChildren<ShapeRenderer>(true)) {
    const glm::mat4 toWorld = shape->transform().localToWorldMatrix();
    // Only the points matter, so a track piece never needs its triangles built here.
    corners.clear();
    shape->AppendVertexPositions(corners);
    for (const Vector3& v : corners) {
      const float y = (toWorld * glm::vec4(v, 1.0f)).y;
      if (!lowest || y < *lowest) lowest = y;
    }
  }
  return lowest;
}

}  // namespace orvane

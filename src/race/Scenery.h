#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class GameObject;
class Material;
}  // namespace platform

class GameplayController;
class GroundPlane;
class Level;

// The land around the track: two layers of hills the fog fades into the distance and, nearer,
// trees and rocks standing on the ground plane behind it; bushes and rocks in front of it, under
// the road; and the apron behind the start where the car waits in the menu. Laid out again for every level from its number,
// so each level has its own skyline and the same level always looks the same.
class Scenery : public platform::Component {
 public:
  enum class Kind { FarHill, NearHill, Tree, Rock, Cloud, Bush };
  struct Prop {
    Kind kind = Kind::Tree;
    float x = 0;       // world x of its middle
    float z = 0;       // world z of its middle (behind the track: the track's back is at z 2)
    float width = 0;   // at its foot
    float height = 0;  // above the ground plane (clouds: their own thickness)
    float y = 0;       // clouds only: height of their foot above the track's top
  };

  // Mid-ground props stand between these depths; the hill layers further back.
  static constexpr float MidNear = 3.5f;
  static constexpr float MidFar = 7.0f;
  // Near enough that the race's fog leaves the near layer some of its colour and the far one a
  // silhouette darker than the sky.
  static constexpr float NearHillZ = 11.0f;
  static constexpr float FarHillZ = 20.0f;
  // Clouds drift high over the far hills, their height taken from the road's, not the plane's.
  static constexpr float CloudZ = 30.0f;

  // Bushes and rocks in front of the track, nearer the camera than anything behind it, so the
  // race's fog leaves them most of their colour. They stand on the ground plane against the
  // ground body's front face (z -2) and stay lower than the road above them by FrontClearance,
  // so they never hide the road, the car or what lies on the track.
  static constexpr float FrontNear = -2.8f;
  static constexpr float FrontFar = -3.4f;
  static constexpr float FrontDepth = 0.9f;
  static constexpr float FrontClearance = 1.5f;
  // Not near the start: the camera waits close to the track there.
  static constexpr float FrontFrom = 25.0f;
  // Front props are at most this wide; their height follows the road above them.
  static constexpr float FrontMaxWidth = 8.0f;
  // Where they stand; each one's `height` is how much further than FrontClearance its top stays
  // under the road, its `width` its width over its height.
  static std::vector<Prop> FrontLayout(std::uint32_t seed, float xMin, float xMax);
  // The front prop's real size under a road whose lowest top within FrontMaxWidth / 2 of it is
  // `roadTop`, standing on the plane at `groundTop`; a height of 0 or less: it does not fit.
  static Prop FrontSize(const Prop& prop, float roadTop, float groundTop);

  // The apron: a stretch of ground behind the race lane at the start, where the car waits while
  // the menu is up. It follows the road's height along x and falls away at both ends.
  static constexpr float ApronFront = 1.9f;
  static constexpr float ApronBack = 6.2f;
  static constexpr float ApronFrom = -12.0f;
  static constexpr float ApronTo = 8.0f;
  static constexpr float ApronFall = 6.0f;

  // Where everything goes for a level seed over a track from xMin to xMax.
  static std::vector<Prop> Layout(std::uint32_t seed, float xMin, float xMax);
  // The apron's outline in the x-y plane from the road heights sampled every ApronStep from
  // ApronFrom (a missing sample is ground left out: the apron dips to `floor` there).
  static constexpr float ApronStep = 0.5f;
  static std::vector<platform::Vector2> ApronOutline(const std::vector<std::optional<float>>& roadTops, float floor);
  // Whether a mid-ground prop would stand on the apron.
  static bool OnApron(const Prop& prop);

  class GameplayController* GameplayController = nullptr;
  GroundPlane* Ground = nullptr;
  std::shared_ptr<platform::Material> FarHillMaterial;
  std::shared_ptr<platform::Material> NearHillMaterial;
  std::shared_ptr<platform::Material> FoliageMaterial;
  std::shared_ptr<platform::Material> RockMaterial;
  std::shared_ptr<platform::Material> TrunkMaterial;
  // The apron is bare ground: the race lane's light road band in front of it shows where the race runs.
  std::shared_ptr<platform::Material> GroundMaterial;
  // Unlit: the distance fog would leave nothing of a cloud against the sky.
  std::shared_ptr<platform::Material> CloudMaterial;

  void Update() override;

 private:
  void Rebuild(const Level* level, float groundTop);
  void Build(platform::GameObject& root, const Prop& prop, float groundTop, float trackTop, std::uint32_t index);
  // Needs the level's colliders; false while they are not in the world yet.
  bool BuildApron(float groundTop);
  void BuildFront(float groundTop, float trackTop);

  platform::ObjectRef<Level> _builtFor;
  platform::GameObject* _root = nullptr;
  float _builtGround = 0;
  bool _built = false;
  bool _apronBuilt = false;
  static constexpr int ApronLooks = 30;
  int _apronLooks = 0;
  std::uint32_t _seed = 0;
  float _xMin = 0, _xMax = 0;
};

}  // namespace orvane

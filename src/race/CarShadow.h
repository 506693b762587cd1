#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/RaycastHit2D.h"

namespace orvane {

namespace platform {
class GameObject;
class Material;
class Rigidbody2D;
class ShapeRenderer;
}  // namespace platform

// A soft shadow under the car and darker patches where its wheels meet the ground: each laid
// on the solid surface straight below (a downward ray), fading out as the car rises. They are
// world objects beside the car, not children, so they stay flat while the car tumbles. Visual
// only; hidden with the car's body.
class CarShadow : public platform::Component {
 public:
  // Heights above the surface (from where the car would rest) at which a patch is gone.
  static constexpr float FadeHeight = 4.0f;
  // Laid this far above the surface, clear of the road's top face.
  static constexpr float Lift = 0.05f;

  platform::GameObject* BodyRenderer = nullptr;  // the car's visible subtree: no shadow without it
  platform::Vector2 BackWheel{-0.6f, -0.2f};     // car-local wheel centres
  platform::Vector2 FrontWheel{0.6f, -0.2f};
  float WheelRadius = 0.3f;
  float Width = 0.9f;  // the car's width along z

  struct Patch {
    platform::ObjectRef<platform::GameObject> object;
    platform::ShapeRenderer* shape = nullptr;
    std::shared_ptr<platform::Material> material;
    platform::Vector2 from{0, 0};  // car-local point the ray starts at
    float rest = 0.0f;             // the ray's length when the car stands on flat ground
    float alpha = 0.3f;
  };
  const std::vector<Patch>& Patches() const { return _patches; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Add(const char* name, std::vector<platform::Vector3> centres, platform::Vector2 radii, platform::Vector2 from,
           float rest, float alpha);
  // Where patches laid from one ray lie: the same for every layer stacked on it.
  struct Surface {
    platform::Vector3 position{0.0f};
    platform::Quaternion rotation{1, 0, 0, 0};
    float height = 0.0f;  // above where the car would rest
  };
  static Surface Lay(const platform::RaycastHit2D& hit, const platform::Vector3& start, float rest);
  void Place(Patch& patch, const std::optional<Surface>& surface);

  std::vector<Patch> _patches;
};

}  // namespace orvane

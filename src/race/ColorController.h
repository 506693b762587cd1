#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Sprite.h"

namespace orvane {

namespace platform {
class Material;
}

// One environment palette.
struct ColorGroup {
  // The sky picture; its name is the texture the sky material shows.
  platform::Sprite gradientSprite;
  // The colours the gradient picture runs between (top of the sky, horizon), for a renderer that
  // paints the sky as a gradient instead of the picture.
  platform::Color skyTopColor = platform::Color::White();
  platform::Color skyBottomColor = platform::Color::White();
  platform::Color roadColor = platform::Color::White();
  platform::Color roadEmission = platform::Color::Black();
  // The ground body under the road band, and the kerb line on the road's front edge.
  platform::Color groundColor = platform::Color::Rgb(60, 60, 70);
  platform::Color roadEdgeColor = platform::Color::Rgb(235, 235, 235);
  // The scenery behind the track: the two hill layers, tree crowns and rocks.
  platform::Color farHillColor = platform::Color::Rgb(120, 140, 170);
  platform::Color nearHillColor = platform::Color::Rgb(80, 120, 100);
  platform::Color foliageColor = platform::Color::Rgb(50, 110, 70);
  platform::Color rockColor = platform::Color::Rgb(120, 112, 106);
  platform::Color cloudColor = platform::Color::White();
  // The ground plane colour; also the fog colour, so the track fades into the plane.
  platform::Color planeColor = platform::Color::White();
};

// Fog and environment colours of the race scene. The first level load of a scene applies the
// first group, every level load after a win the next one.
class ColorController : public platform::Component {
 public:
  static constexpr float DefaultFogDensity = 0.04f;
  static constexpr float AbFogDensity = 0.045f;

  std::vector<ColorGroup> ColorGroupsAb;
  std::shared_ptr<platform::Material> RoadMaterial;
  std::shared_ptr<platform::Material> SkyboxMaterial;
  // Material of the ground plane under the track; follows planeColor when set.
  std::shared_ptr<platform::Material> PlaneMaterial;
  // The ground body and the road's kerb line; follow groundColor and roadEdgeColor when set.
  std::shared_ptr<platform::Material> GroundMaterial;
  std::shared_ptr<platform::Material> RoadEdgeMaterial;
  // The scenery's materials; follow the group's scenery colours when set.
  std::shared_ptr<platform::Material> FarHillMaterial;
  std::shared_ptr<platform::Material> NearHillMaterial;
  std::shared_ptr<platform::Material> FoliageMaterial;
  std::shared_ptr<platform::Material> RockMaterial;
  std::shared_ptr<platform::Material> CloudMaterial;

  void Awake() override;

  // Applies the group at the current index, then moves the index on (wrapping).
  void UpdateColors();
  int CurrentColorGroupIndex() const { return _currentColorGroupIndex; }

 private:
  int _currentColorGroupIndex = 0;
};

}  // namespace orvane

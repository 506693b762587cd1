/*
 * Sets the scene's fog and sky on waking and then, on each UpdateColors call, paints the shared
 * materials from the next palette in a ring. Awake reads the palette index without moving it, so
 * the first UpdateColors call after it applies the same group whose fog colour is already showing.
 */
#include "race/ColorController.h"

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "profile/UserController.h"

namespace orvane {

using namespace platform;

void ColorController::Awake() {
  auto& settings = runtime().Get<RenderSettings>();
  settings.SetFog(true);
  settings.SetFogDensity(DefaultFogDensity);
  settings.SetFogMode(FogMode::ExponentialSquared);
  if (!ColorGroupsAb.empty()) {
    const ColorGroup& first = ColorGroupsAb[static_cast<std::size_t>(_currentColorGroupIndex)];
    settings.SetFogColor(first.planeColor);
  }
  if (SkyboxMaterial) settings.SetSkybox(SkyboxMaterial);
  ControllerManager* hub = ControllerManager::Instance;
  // Runs after the default density is set, so it replaces that value only for players whose status
  // is 1.
  if (hub != nullptr && hub->UserController != nullptr && hub->UserController->GetFogDensityAbStatus() == 1) {
    settings.SetFogDensity(AbFogDensity);
  }
}

void ColorController::UpdateColors() {
  // Leaving here also protects the modulo at the end, which would divide by zero with no groups.
  if (ColorGroupsAb.empty()) return;
  const ColorGroup& group = ColorGroupsAb[static_cast<std::size_t>(_currentColorGroupIndex)];
  auto& settings = runtime().Get<RenderSettings>();
  if (SkyboxMaterial) SkyboxMaterial->SetTexture(Material::MainTextureProperty, group.gradientSprite.name);
  settings.SetSkyGradient(group.skyTopColor, group.skyBottomColor);
  if (RoadMaterial) {
    RoadMaterial->SetColor(Material::ColorProperty, group.roadColor);
    RoadMaterial->SetColor(Material::EmissionProperty, group.roadEmission);
  }
  if (PlaneMaterial) PlaneMaterial->SetColor(Material::ColorProperty, group.planeColor);
  if (GroundMaterial) GroundMaterial->SetColor(Material::ColorProperty, group.groundColor);
  if (RoadEdgeMaterial) RoadEdgeMaterial->SetColor(Material::ColorProperty, group.roadEdgeColor);
  if (FarHillMaterial) FarHillMaterial->SetColor(Material::ColorProperty, group.farHillColor);
  if (NearHillMaterial) NearHillMaterial->SetColor(Material::ColorProperty, group.nearHillColor);
  if (FoliageMaterial) FoliageMaterial->SetColor(Material::ColorProperty, group.foliageColor);
  if (RockMaterial) RockMaterial->SetColor(Material::ColorProperty, group.rockColor);
  if (CloudMaterial) CloudMaterial->SetColor(Material::ColorProperty, group.cloudColor);
  settings.SetFogColor(group.planeColor);
  // With three groups successive calls apply 0, 1, 2 and then 0 again. The index therefore names
  // the group to be applied next, not the one on show.
  _currentColorGroupIndex = (_currentColorGroupIndex + 1) % static_cast<int>(ColorGroupsAb.size());
}

}  // namespace orvane

#include "race/CarShadow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShapeRenderer.h"

namespace orvane {

using namespace platform;

namespace {

std::vector<Vector2> Ellipse(Vector2 centre, Vector2 radii, int segments) {
  std::vector<Vector2> out;
  for (int i = 0; i < segments; ++i) {
    const float a = 6.28318531f * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(centre + Vector2(radii.x * std::cos(a), radii.y * std::sin(a)));
  }
  return out;
}

}  // namespace

void CarShadow::Start() {
  const float wheelbase = std::fabs(FrontWheel.x - BackWheel.x);
  const Vector2 middle((BackWheel.x + FrontWheel.x) * 0.5f, (BackWheel.y + FrontWheel.y) * 0.5f);
  const float side = Width * 0.5f;
  // Patches are flat shapes in their local x/y: x along the surface, y across the road (z).
  const Vector2 body(wheelbase * 0.5f + WheelRadius + 0.25f, side + 0.2f);
  // Three stacked layers, darkest in the middle: a soft edge without a blurred texture.
  Add("CarShadowOuter", {Vector3(0, 0, 0)}, body * 1.5f, middle, WheelRadius, 0.08f);
  Add("CarShadowSoft", {Vector3(0, 0, 0)}, body * 1.25f, middle, WheelRadius, 0.13f);
  Add("CarShadow", {Vector3(0, 0, 0)}, body, middle, WheelRadius, 0.2f);
  const Vector2 tyre(WheelRadius * 1.05f, 0.16f);
  for (const Vector2& wheel : {BackWheel, FrontWheel}) {
    Add(wheel.x < middle.x ? "WheelShadowBack" : "WheelShadowFront", {Vector3(0, -side, 0), Vector3(0, side, 0)}, tyre,
        wheel, WheelRadius, 0.34f);
  }
  LateUpdate();
}

void CarShadow::Add(const char* name, std::vector<Vector3> centres, Vector2 radii, Vector2 from, float rest,
                    float alpha) {
  GameObject* object = runtime().CreateObject(name, gameObject().parent());
  auto& shape = object->AddComponent<ShapeRenderer>();
  Mesh mesh;
  for (const Vector3& c : centres) ShapeRenderer::AppendExtrusion(mesh, Ellipse(Vector2(c), radii, 16), 0.0f);
  shape.SetMesh(std::move(mesh));
  auto material = Material::Create(Color{0, 0, 0, alpha}, name);
  material->SetUnlit(true);
  shape.SetMaterial(material);
  _patches.push_back(Patch{object->Ref(), &shape, std::move(material), from, rest, alpha});
}

void CarShadow::LateUpdate() {
  const bool shown = BodyRenderer == nullptr || BodyRenderer->activeInHierarchy();
  PhysicsWorld* world = shown ? runtime().Find<PhysicsWorld>() : nullptr;
  auto* self = gameObject().GetComponent<Rigidbody2D>();
  // Patches laid from the same point (the stacked body layers) share one ray and one pose.
  const Patch* probed = nullptr;
  std::optional<Surface> surface;
  for (Patch& patch : _patches) {
    if (!patch.object) continue;
    if (probed == nullptr || patch.from != probed->from || patch.rest != probed->rest) {
      const Vector3 start = transform().TransformPoint(Vector3(patch.from, 0));
      std::optional<RaycastHit2D> hit;
      if (world != nullptr) hit = world->RaycastDown(Vector2(start.x, start.y), patch.rest + FadeHeight);
      // The car's own wheels or chassis when it lies on its side: no surface found.
      if (hit && self != nullptr && hit->rigidbody == self) hit.reset();
      surface.reset();
      if (hit) surface = Lay(*hit, start, patch.rest);
      probed = &patch;
    }
    Place(patch, surface);
  }
}

CarShadow::Surface CarShadow::Lay(const RaycastHit2D& hit, const Vector3& start, float rest) {
  Surface out;
  out.height = std::max(0.0f, hit.distance - rest);
  Vector2 n = hit.normal;
  if (!(glm::length(n) > 1e-4f)) n = Vector2(0, 1);
  n = glm::normalize(n);
  // x along the surface, the flat face (local -z) looking out of it, local y across the road.
  const Vector3 x(n.y, -n.x, 0.0f);
  const Vector3 z(-n.x, -n.y, 0.0f);
  const Vector3 y = glm::cross(z, x);
  // At the car's own depth: the menu shows the waiting car off the race lane.
  out.position = Vector3(hit.point + n * Lift, start.z);
  out.rotation = glm::quat_cast(glm::mat3(x, y, z));
  return out;
}

void CarShadow::Place(Patch& patch, const std::optional<Surface>& surface) {
  if (!surface) {
    patch.shape->SetEnabled(false);
    return;
  }
  const float height = surface->height;
  const float fade = std::clamp(1.0f - height / FadeHeight, 0.0f, 1.0f);
  patch.shape->SetEnabled(fade > 0.0f);
  patch.material->SetColor(Color{0, 0, 0, patch.alpha * fade * fade});
  const float spread = 1.0f + 0.25f * height;
  Transform& t = patch.object->transform();
  t.SetPosition(surface->position);
  t.SetRotation(surface->rotation);
  t.SetLocalScale(Vector3(spread, 1.0f, 1.0f));
}

void CarShadow::OnDestroy() {
  for (Patch& patch : _patches) {
    if (GameObject* object = patch.object.Get()) runtime().Destroy(object);
  }
  _patches.clear();
}

}  // namespace orvane

/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices, computing from the current transform and settings on each call. Enabled cameras
 * register in the runtime's CameraList, which the main and allCameras lookups read. Screen
 * conversions go through viewport space, and rays reuse the viewport-to-world path. Point
 * conversions keep +Z forward, while the matrices mirror z.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/render/CameraList.h"

namespace orvane::platform {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A point exactly on the camera plane has no projection; keep it finite instead of NaN.
double SafeDepth(double z) {
  constexpr double kTiny = 1e-7;
  if (std::fabs(z) >= kTiny) return z;
  // Keeps the side of the plane, so a point just behind it still projects mirrored.
  return z < 0 ? -kTiny : kTiny;
}

}  // namespace

void Camera::OnEnable() { runtime().Get<CameraList>().Add(this); }

void Camera::OnDisable() {
  if (auto* list = runtime().Find<CameraList>()) list->Remove(this);
}

Camera* Camera::main() {
  Runtime* runtime = Runtime::Current();
  return runtime ? main(*runtime) : nullptr;
}

Camera* Camera::main(Runtime& runtime) {
  auto* list = runtime.Find<CameraList>();
  if (!list) return nullptr;
  for (Camera* camera : list->cameras()) {
    if (camera->gameObject().CompareTag(MainCameraTag)) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(Runtime& runtime) {
  auto* list = runtime.Find<CameraList>();
  if (!list) return {};
  // Sorts a copy, so the list keeps its own order, which main() searches; the stable sort
  // preserves that order among equal depths.
  std::vector<Camera*> out = list->cameras();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::SetFieldOfView(float degrees) {
  // std::clamp would let NaN through, since its comparisons are all false; the previous angle
  // stays instead.
  if (std::isnan(degrees)) return;
  _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

// ---- viewport --------------------------------------------------------------------------------

Rect Camera::pixelRect() const {
  Input& input = runtime().Get<Input>();
  const float w = static_cast<float>(input.screenWidth());
  const float h = static_cast<float>(input.screenHeight());
  return Rect{_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }

int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (_aspectOverride > 0.0f) return _aspectOverride;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  // Half the view height at depth v.z: with 60 degrees and depth 10 it is 10 * tan(30°), about
  // 5.77, so viewport y = 1 lands 5.77 above the axis. Orthographic size doesn't vary with depth.
  const double halfH = _orthographic ? _orthographicSize : v.z * std::tan(_fieldOfView * 0.5 * kDegToRad);
  const double halfW = halfH * aspect();
  const Vector3 local(static_cast<float>((2.0 * v.x - 1.0) * halfW), static_cast<float>((2.0 * v.y - 1.0) * halfH), v.z);
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const Vector3 l = glm::inverse(transform().rotation()) * (p - transform().position());
  const double a = aspect();
  if (_orthographic) {
    const double size = _orthographicSize;
    // Inverse of the orthographic mapping: with size 5, a point 5 above the axis gives 0.5 + 5 /
    // 10 = 1, the top edge.
    return Vector3(static_cast<float>(0.5 + l.x / (2.0 * size * a)), static_cast<float>(0.5 + l.y / (2.0 * size)), l.z);
  }
  const double t = std::tan(_fieldOfView * 0.5 * kDegToRad);
  const double z = SafeDepth(l.z);
  // Only the divisor uses the adjusted depth; the returned z is the real one, so
  // ViewportToWorldPoint can take it back.
  return Vector3(static_cast<float>(0.5 + l.x / (2.0 * z * t * a)), static_cast<float>(0.5 + l.y / (2.0 * z * t)), l.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  // An empty viewport rectangle yields 0 on that axis rather than a division by zero.
  return Vector3(r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Ray ray;
  ray.origin = ViewportToWorldPoint(Vector3(v.x, v.y, _near));
  // Perspective rays fan out from the camera position, so the direction is the offset to the
  // near-plane point; orthographic rays all run parallel to forward.
  ray.direction = _orthographic ? transform().forward() : glm::normalize(ray.origin - transform().position());
  return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// ---- matrices --------------------------------------------------------------------------------

glm::mat4 Camera::worldToCameraMatrix() const {
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The mirror is applied after the inverse, so it flips z in camera space: a point 10 ahead gets
  // z = -10, the side glm's projections look towards.
  return glm::scale(glm::mat4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (_orthographic) {
    const float h = _orthographicSize;
    return glm::ortho(-h * a, h * a, -h, h, _near, _far);
  }
  return glm::perspective(static_cast<float>(_fieldOfView * kDegToRad), a, _near, _far);
}

}  // namespace orvane::platform

#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Ray.h"
#include "platform/ui/Rect.h"

namespace orvane::platform {

class Runtime;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A view of the world. It looks along its object's local +Z with local +Y up (the left-handed
// frame of the runtime); the transform's scale is ignored.
//
// Viewport space: (0,0) bottom-left to (1,1) top-right of the camera's viewport rectangle; the
// third component is the depth along the camera's forward axis (not the distance). Screen space
// is viewport x pixel size, origin bottom-left, offset by the viewport rectangle.
// Points behind the camera give mirrored viewport x/y; check z > 0.
class Camera : public Component {
 public:
  static constexpr const char* MainCameraTag = "MainCamera";

  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera tagged "MainCamera" (of the current runtime), or null.
  static Camera* main();
  static Camera* main(Runtime& runtime);
  // Enabled cameras ordered by depth (drawn in that order), then by enable order.
  static std::vector<Camera*> allCameras(Runtime& runtime);

  float fieldOfView() const { return _fieldOfView; }
  // Vertical, degrees; kept within (0, 180).
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return _near; }
  void SetNearClipPlane(float distance) { _near = distance; }
  float farClipPlane() const { return _far; }
  void SetFarClipPlane(float distance) { _far = distance; }
  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool value) { _orthographic = value; }
  // Half the view height in world units when orthographic.
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // Normalised viewport rectangle on the screen.
  Rect rect() const { return _rect; }
  void SetRect(Rect rect) { _rect = rect; }
  Color backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }
  CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  float depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  int cullingMask() const { return _cullingMask; }
  void SetCullingMask(int mask) { _cullingMask = mask; }

  // Pixel size of the viewport, from the screen size (Input) and the viewport rectangle.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width / height of the viewport, unless set explicitly.
  float aspect() const;
  void SetAspect(float aspect) { _aspectOverride = aspect; }
  void ResetAspect() { _aspectOverride = 0.0f; }

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (z ignored); direction of unit length.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // For the renderer, OpenGL conventions: view space is right-handed with -Z forward (so this
  // matrix mirrors z, and triangle winding seen on screen flips), clip space from
  // glm::perspective / glm::ortho. clip = projection * view * world.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

 private:
  float _fieldOfView = 60.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  bool _orthographic = false;
  float _orthographicSize = 5.0f;
  Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color _backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
  float _depth = 0.0f;
  int _cullingMask = -1;
  float _aspectOverride = 0.0f;
};

}  // namespace orvane::platform

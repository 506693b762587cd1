#include "race/Mover.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane {

using namespace platform;

void Mover::Awake() {
  _body = GetComponent<Rigidbody2D>();
  if (_body == nullptr) runtime().log().Error("Mover '" + gameObject().name() + "' has no Rigidbody2D");
}

void Mover::Start() {
  if (_body) {
    _startPos = _body->position();
  } else {
    const Vector3 p = transform().position();
    _startPos = Vector2(p.x, p.y);
  }
}

void Mover::FixedUpdate() {
  if (!_isStart || _body == nullptr) return;
  if (_totalTime > Time) {
    _totalTime = 0.0f;
    direction = !direction;
  }
  // A zero or negative leg time would divide by zero; such a mover sits at the end of its leg.
  const float t = Time > 0.0f ? _totalTime / Time : 1.0f;
  const float u = t - 1.0f;
  const float eased = u * u * u + 1.0f;
  const Vector2 from = direction ? _startPos : TargetPosition;
  const Vector2 to = direction ? TargetPosition : _startPos;
  const Vector2 position = from + (to - from) * eased;
  _totalTime += runtime().time().fixedDeltaTime();
  _body->MovePosition(position);
}

}  // namespace orvane

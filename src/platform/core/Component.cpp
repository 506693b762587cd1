/*
 * Passes a component's requests to its game object and runtime. These calls go through
 * _gameObject, null until GameObject::Attach sets it, so a component's constructor must not make
 * them.
 */
#include "platform/core/Component.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

Component::~Component() = default;

unsigned Component::NextTypeNumber() {
  // The first number is 1, which keeps 0 free; atomic, as threads may number different classes at
  // once.
  static std::atomic<unsigned> last{0};
  return ++last;
}

Transform& Component::transform() const { return _gameObject->transform(); }

Runtime& Component::runtime() const { return _gameObject->runtime(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  _gameObject->NoteTreeChange();
  // Before Awake or under an inactive object only the flag changes; turning a component off and on
  // there calls neither Enable nor Disable.
  if (!_awakened || !_token->alive || !_gameObject->activeInHierarchy()) return;
  if (enabled) {
    runtime().Enable(*this);
  } else {
    runtime().Disable(*this);
  }
}

bool Component::isActiveAndEnabled() const { return _enabled && _enableCalled; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_gameObject->activeInHierarchy() || !_token->alive) {
    runtime().log().Error("Coroutine couldn't be started because the game object '" + _gameObject->name() +
                          "' is inactive!");
    return 0;
  }
  return runtime().routines().Start(*this, std::move(routine));
}

void Component::NoteActivityChange() const { _gameObject->NoteTreeChange(); }

void Component::StopRoutine(RoutineHandle handle) { runtime().routines().Stop(handle); }

void Component::StopAllRoutines() { runtime().routines().StopAll(*this); }

}  // namespace orvane::platform

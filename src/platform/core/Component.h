#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace orvane::platform {

class GameObject;
class Transform;
class Runtime;
class Collider2D;
struct Collision2D;

// Behaviour attached to a GameObject. Override what you need; the runtime calls each hook at the
// point of the frame given in RUNTIME.md (Awake on creation, Start before the first frame, ...).
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  Runtime& runtime() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return !_token->alive; }
  // Destroy() was called; it goes at the end of the frame.
  bool IsDestroyMarked() const { return _destroyMarked; }

  template <class T>
  T* GetComponent() const;

  ObjectRef<Component> SelfRef() const { return ObjectRef<Component>(const_cast<Component*>(this), _token); }
  template <class T>
  ObjectRef<T> RefAs() const {
    return ObjectRef<T>(static_cast<T*>(const_cast<Component*>(this)), _token);
  }
  const std::shared_ptr<LifeToken>& lifeToken() const { return _token; }

  // Starts a routine owned by this component. It runs at once up to its first wait. Fails (and
  // logs) when the object is inactive. Stops when the object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // For settings that change what the tree's caches hold (see Runtime::activityGeneration).
  void NoteActivityChange() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Just before the object moves to another parent (still under the old one).
  virtual void OnBeforeParentChange() {}

  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // The per-frame hooks, as bits: the runtime visits a component only in the phases it overrides.
  enum Phase : unsigned { FixedUpdatePhase = 0, UpdatePhase = 1, LateUpdatePhase = 2, PhaseCount = 3 };
  // Bits for each contact callback too, so physics calls only the components that override it.
  static constexpr unsigned CollisionEnterHook = 1u << (PhaseCount + 0);
  static constexpr unsigned CollisionStayHook = 1u << (PhaseCount + 1);
  static constexpr unsigned CollisionExitHook = 1u << (PhaseCount + 2);
  static constexpr unsigned TriggerEnterHook = 1u << (PhaseCount + 3);
  static constexpr unsigned TriggerStayHook = 1u << (PhaseCount + 4);
  static constexpr unsigned TriggerExitHook = 1u << (PhaseCount + 5);
  static constexpr unsigned AllPhases = (1u << (PhaseCount + 6)) - 1;
  template <class T>
  static constexpr unsigned PhasesOf() {
    using Hook = void (Component::*)();
    using CollisionHook = void (Component::*)(const Collision2D&);
    using TriggerHook = void (Component::*)(Collider2D&);
    unsigned phases = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) phases |= 1u << FixedUpdatePhase;
    if (!std::is_same_v<decltype(&T::Update), Hook>) phases |= 1u << UpdatePhase;
    if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) phases |= 1u << LateUpdatePhase;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionHook>) phases |= CollisionEnterHook;
    if (!std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook>) phases |= CollisionStayHook;
    if (!std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionHook>) phases |= CollisionExitHook;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook>) phases |= TriggerEnterHook;
    if (!std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>) phases |= TriggerStayHook;
    if (!std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>) phases |= TriggerExitHook;
    return phases;
  }
  // Whether the component's class overrides one of these hooks (the bits above).
  bool overridesAny(unsigned hooks) const { return (_phases & hooks) != 0; }
  // Whether this component's own class is T itself (not a subclass): a pointer compare, for
  // hot lookups of final classes where a dynamic_cast per component would cost too much.
  template <class T>
  bool IsExactly() const {
    return _exactType == &ExactTypeTag<T>;
  }

  // dynamic_cast<T*>(this), with the yes-or-no remembered per (own class, T): whether a class
  // is a T never changes, and a failing dynamic_cast walks the whole class tree by name. Lookups
  // by type (GetComponent, FindObjectOfType, pointer handlers) go through this.
  template <class T>
  T* As() {
    if constexpr (std::is_same_v<T, Component>) {
      return this;
    } else {
      if (_typeNumber == 0) return dynamic_cast<T*>(this);
      // One table per thread: the level tool races on several threads at once.
      thread_local std::vector<signed char> known;
      if (_typeNumber >= known.size()) known.resize(_typeNumber + 1, -1);
      signed char& answer = known[_typeNumber];
      if (answer < 0) answer = dynamic_cast<T*>(this) != nullptr ? 1 : 0;
      if (answer == 0) return nullptr;
      if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(this);
      } else {
        // An interface beside Component: a cross cast. Its offset is the same for every object
        // of the class, so it is worked out once (pointer handlers are looked up on every tap).
        thread_local std::vector<std::ptrdiff_t> offsets;
        if (_typeNumber >= offsets.size()) offsets.resize(_typeNumber + 1, kUnknownOffset);
        std::ptrdiff_t& offset = offsets[_typeNumber];
        if (offset == kUnknownOffset) {
          offset = reinterpret_cast<char*>(dynamic_cast<T*>(this)) - reinterpret_cast<char*>(this);
        }
        return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
      }
    }
  }

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* _gameObject = nullptr;
  std::shared_ptr<LifeToken> _token = std::make_shared<LifeToken>();
  bool _enabled = true;
  bool _awakened = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _started = false;
  bool _startQueued = false;
  bool _destroyMarked = false;
  std::size_t _listIndex = 0;  // slot in the runtime's component list
  unsigned _phases = AllPhases;
  static constexpr std::ptrdiff_t kUnknownOffset = PTRDIFF_MIN;  // a cross cast not yet made
  // One writable byte per class, so no two classes can share its address.
  template <class T>
  static inline char ExactTypeTag = 0;
  const void* _exactType = nullptr;
  // A small number per class, handed out on its first AddComponent; 0 = not known.
  static unsigned NextTypeNumber();
  template <class T>
  static unsigned TypeNumberOf() {
    static const unsigned number = NextTypeNumber();
    return number;
  }
  unsigned _typeNumber = 0;
  std::size_t _phaseIndex[PhaseCount] = {0, 0, 0};  // slots in the runtime's phase lists
};

}  // namespace orvane::platform

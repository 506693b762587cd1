#pragma once

#include <memory>

namespace orvane::platform {

// Shared by an object and every weak handle to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// A weak handle to a runtime object (GameObject or Component) that may outlive its target:
// tweens, routines, pools and subscriptions hold these instead of raw pointers.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* target, std::shared_ptr<LifeToken> token)
      : _target(target), _life(token.get()), _token(std::move(token)) {}
  template <class U>
  ObjectRef(const ObjectRef<U>& other) : _target(other.RawPointer()), _life(other._life), _token(other._token) {}

  // No lock: an object and its handles live on one thread, so a token that has not expired
  // stays while it is read (and a lock would cost two atomic operations per look).
  T* Get() const { return !_token.expired() && _life->alive ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    _target = nullptr;
    _life = nullptr;
    _token.reset();
  }

  T* RawPointer() const { return _target; }
  std::weak_ptr<LifeToken> Token() const { return _token; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

 private:
  template <class U>
  friend class ObjectRef;

  T* _target = nullptr;
  LifeToken* _life = nullptr;
  std::weak_ptr<LifeToken> _token;
};

template <class T>
ObjectRef(T*, std::shared_ptr<LifeToken>) -> ObjectRef<T>;

}  // namespace orvane::platform

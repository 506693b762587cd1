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
  ObjectRef(T* target, std::shared_ptr<LifeToken> token) : _target(target), _token(std::move(token)) {}
  template <class U>
  ObjectRef(const ObjectRef<U>& other) : _target(other.RawPointer()), _token(other.Token()) {}

  T* Get() const {
    auto token = _token.lock();
    return token && token->alive ? _target : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    _target = nullptr;
    _token.reset();
  }

  T* RawPointer() const { return _target; }
  std::weak_ptr<LifeToken> Token() const { return _token; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

 private:
  T* _target = nullptr;
  std::weak_ptr<LifeToken> _token;
};

template <class T>
ObjectRef(T*, std::shared_ptr<LifeToken>) -> ObjectRef<T>;

}  // namespace orvane::platform

/*
 * Keeps handlers as shared records in a vector and calls them in the order they were added. Raise
 * walks a copy of that vector, so handlers may change the event while it runs; each way of
 * removing sets the record's removed flag, which the copy still sees. Nothing here locks, so
 * threads sharing an event must take turns.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace orvane::platform {

// An ordered list of handlers. Adding twice calls twice; removing removes one occurrence (the
// last one added); raising with no handler does nothing; a handler removed while the event is
// being raised is not called afterwards, and one added during a raise waits for the next raise.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;
  using Function = std::function<void(Args...)>;

  // A plain function has no object or method to match, so it is removed singly by its token.
  Token Add(Function fn) { return Insert(std::move(fn), nullptr, typeid(void), {}); }

  template <class T>
  Token Add(T* object, void (T::*method)(Args...)) {
    return Insert([object, method](Args... args) { (object->*method)(args...); }, object,
                  typeid(method), Bytes(method));
  }

  void Remove(Token token) {
    for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
      if ((*it)->token == token) {
        // base() of a reverse iterator points one past its element, so stepping on once first
        // gives that same element.
        Erase(std::next(it).base());
        return;
      }
    }
  }

  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    auto bytes = Bytes(method);
    for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
      const Handler& h = **it;
      // Type and bytes must both agree, because methods of different classes can have equal bytes.
      if (h.object == object && h.method == std::type_index(typeid(method)) && h.bytes == bytes) {
        Erase(std::next(it).base());
        return;
      }
    }
  }

  // Removes every handler bound to the object (used by owners that go away).
  void RemoveAll(const void* object) {
    for (auto it = _handlers.begin(); it != _handlers.end();) {
      if ((*it)->object == object) {
        (*it)->removed = true;
        it = _handlers.erase(it);
      } else {
        ++it;
      }
    }
  }

  template <class T>
  bool Contains(T* object, void (T::*method)(Args...)) const {
    auto bytes = Bytes(method);
    for (const auto& h : _handlers) {
      if (h->object == object && h->method == std::type_index(typeid(method)) && h->bytes == bytes) return true;
    }
    return false;
  }

  void Raise(Args... args) const {
    if (_handlers.empty()) return;
    // The copied pointers also keep a handler that removes itself alive until its call returns. If
    // A removes B and adds C, B is skipped by its flag and C isn't in the copy.
    auto snapshot = _handlers;
    for (const auto& h : snapshot) {
      if (!h->removed) h->fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  void Clear() {
    for (auto& h : _handlers) h->removed = true;
    _handlers.clear();
  }
  std::size_t Count() const { return _handlers.size(); }
  bool Empty() const { return _handlers.empty(); }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Handler {
    Function fn;
    const void* object;
    std::type_index method;
    MethodBytes bytes;
    Token token;
    bool removed = false;
  };

  template <class M>
  static MethodBytes Bytes(M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes), "member pointer larger than expected");
    // Zero-filled, so a member pointer smaller than the array leaves equal bytes after it.
    MethodBytes bytes{};
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }

  Token Insert(Function fn, const void* object, std::type_index method, MethodBytes bytes) {
    // Tokens start at 1 and Clear does not restart them, so an old token can't remove a newer
    // handler.
    Token token = ++_nextToken;
    _handlers.push_back(std::make_shared<Handler>(Handler{std::move(fn), object, method, bytes, token}));
    return token;
  }

  void Erase(typename std::vector<std::shared_ptr<Handler>>::iterator it) {
    (*it)->removed = true;
    _handlers.erase(it);
  }

  std::vector<std::shared_ptr<Handler>> _handlers;
  Token _nextToken = 0;
};

}  // namespace orvane::platform

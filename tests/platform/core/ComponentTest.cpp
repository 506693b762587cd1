#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {
namespace {

class INamed {
 public:
  virtual ~INamed() = default;
  virtual std::string Name() const = 0;
};

class ICounted {
 public:
  virtual ~ICounted() = default;
  virtual int Count() const = 0;
};

// The interfaces sit at different offsets in each class, after fields of different sizes.
class NamedAndCounted : public Component, public INamed, public ICounted {
 public:
  std::string Name() const override { return "both"; }
  int Count() const override { return count; }
  int count = 0;
};

class PaddedCounted : public Component {
 public:
  double padding[3] = {1, 2, 3};
};

class CountedOnly : public PaddedCounted, public ICounted {
 public:
  int Count() const override { return count; }
  int count = 0;
};

// Lookups by interface (pointer handlers) must reach the same object a cast reaches, for every
// object of every class, in any order of first use.
TEST(ComponentLookup, InterfaceLookupsReachWhatACastReaches) {
  Runtime runtime;
  std::vector<Component*> components;
  for (int i = 0; i < 3; ++i) {
    GameObject* object = runtime.CreateObject("Object" + std::to_string(i));
    auto& counted = object->AddComponent<CountedOnly>();
    counted.count = 10 + i;
    auto& both = object->AddComponent<NamedAndCounted>();
    both.count = 20 + i;
    components.push_back(&counted);
    components.push_back(&both);
  }
  for (int round = 0; round < 2; ++round) {
    for (Component* c : components) {
      EXPECT_EQ(c->As<ICounted>(), dynamic_cast<ICounted*>(c));
      EXPECT_EQ(c->As<INamed>(), dynamic_cast<INamed*>(c));
      EXPECT_EQ(c->As<ICounted>()->Count(), dynamic_cast<ICounted*>(c)->Count());
    }
  }
  EXPECT_EQ(components[0]->As<INamed>(), nullptr);
  EXPECT_EQ(components[1]->As<INamed>()->Name(), "both");
}

}  // namespace
}  // namespace orvane::platform

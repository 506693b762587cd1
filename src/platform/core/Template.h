#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orvane::platform {

class GameObject;

// A recipe that builds an object tree: the runtime creates the root (named after the template)
// and the builder adds components and children. Everything is awakened once the builder returns.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class TemplateRegistry {
 public:
  void Register(Template recipe) { _templates[recipe.name] = std::move(recipe); }
  const Template* Find(std::string_view name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Template, std::less<>> _templates;
};

}  // namespace orvane::platform

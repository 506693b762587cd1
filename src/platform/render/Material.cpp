/*
 * Keeps colours, textures and floats in separate maps keyed by property name, so one name can hold
 * a value in each. Each property setter overwrites or inserts and then raises the version, even
 * for an equal value; the getters never insert and fall back to a default.
 */
#include "platform/render/Material.h"

namespace orvane::platform {

Material::Material(Color color, std::string name) : _name(std::move(name)) { SetColor(color); }

std::shared_ptr<Material> Material::Create(Color color, std::string name) {
  return std::make_shared<Material>(color, std::move(name));
}

Color Material::GetColor(std::string_view property) const {
  auto it = _colors.find(property);
  if (it != _colors.end()) return it->second;
  return property == ColorProperty ? Color::White() : Color::Black();
}

void Material::SetColor(std::string_view property, Color color) {
  _colors.insert_or_assign(std::string(property), color);
  ++_version;
}

bool Material::HasColor(std::string_view property) const { return _colors.find(property) != _colors.end(); }

// Returning a reference needs the static empty string for a missing property; a found one refers
// into the map, so a later SetTexture changes it.
const std::string& Material::GetTexture(std::string_view property) const {
  static const std::string kNone;
  auto it = _textures.find(property);
  return it == _textures.end() ? kNone : it->second;
}

void Material::SetTexture(std::string_view property, std::string textureId) {
  _textures.insert_or_assign(std::string(property), std::move(textureId));
  ++_version;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = _floats.find(property);
  return it == _floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  _floats.insert_or_assign(std::string(property), value);
  ++_version;
}

}  // namespace orvane::platform

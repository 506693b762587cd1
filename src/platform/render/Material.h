#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Surface settings shared by every renderer that holds it (hold it as shared_ptr; changing the
// road material recolours every road piece). Properties go by name; the usual ones:
// "_Color" (base colour, default white), "_EmissionColor" (added light, default black) and
// "_MainTex" (picture id, default none).
class Material {
 public:
  static constexpr std::string_view ColorProperty = "_Color";
  static constexpr std::string_view EmissionProperty = "_EmissionColor";
  static constexpr std::string_view MainTextureProperty = "_MainTex";

  Material() = default;
  explicit Material(Color color, std::string name = {});
  static std::shared_ptr<Material> Create(Color color = Color::White(), std::string name = {});

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  Color color() const { return GetColor(ColorProperty); }
  void SetColor(Color color) { SetColor(ColorProperty, color); }
  Color emissionColor() const { return GetColor(EmissionProperty); }
  void SetEmissionColor(Color color) { SetColor(EmissionProperty, color); }
  const std::string& mainTexture() const { return GetTexture(MainTextureProperty); }
  void SetMainTexture(std::string textureId) { SetTexture(MainTextureProperty, std::move(textureId)); }

  // A colour never set reads white for "_Color", black otherwise.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  bool HasColor(std::string_view property) const;
  const std::string& GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string textureId);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetFloat(std::string_view property, float value);

  // Flat shading: one normal per face (the game's look). Unlit: colour as is, no light or fog.
  bool flatShaded() const { return _flatShaded; }
  void SetFlatShaded(bool value) { _flatShaded = value; ++_version; }
  bool unlit() const { return _unlit; }
  void SetUnlit(bool value) { _unlit = value; ++_version; }
  // Lit but never fogged: for what the camera always keeps close and in focus (the car), whose
  // colour the world's distance fog would only wash out.
  bool fogged() const { return _fogged; }
  void SetFogged(bool value) { _fogged = value; ++_version; }
  // Bumped on every change, for renderers that cache.
  std::uint64_t version() const { return _version; }

 private:
  std::string _name;
  std::map<std::string, Color, std::less<>> _colors;
  std::map<std::string, std::string, std::less<>> _textures;
  std::map<std::string, float, std::less<>> _floats;
  bool _flatShaded = true;
  bool _unlit = false;
  bool _fogged = true;
  std::uint64_t _version = 0;
};

}  // namespace orvane::platform

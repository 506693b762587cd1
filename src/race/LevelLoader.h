#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "race/LevelDocument.h"

namespace orvane {

namespace platform {
class GameObject;
class Material;
class Runtime;
}  // namespace platform

class Level;

struct LevelLoadOptions {
  // Shared by every piece drawn with the "Road" material, so the environment colours reach them
  // all; a plain grey one when unset.
  std::shared_ptr<platform::Material> RoadMaterial;
  // The ground body under the road surface and the kerb line on its front edge; when unset,
  // a darker and a lighter shade of the road's colour at load time.
  std::shared_ptr<platform::Material> GroundMaterial;
  std::shared_ptr<platform::Material> RoadEdgeMaterial;
  // Off for races nobody watches (the level tool): no meshes, sprites, spinning coins,
  // sparkles or splinters. Every collider, trigger and body stays.
  bool Looks = true;
};

struct LevelLoadResult {
  Level* level = nullptr;  // on the root of the created level object
  std::string error;       // names the file and the piece; empty on success
  bool ok() const { return level != nullptr; }
};

// Turns level files (docs/levels.md) into objects: a root carrying the Level component with one
// child per piece. A file that is not valid is refused whole, with a logged error, and nothing
// is created.
class LevelLoader {
 public:
  // Reads "Levels/Level7" (assets/Levels/Level7.json).
  static LevelLoadResult Load(platform::Runtime& runtime, std::string_view resourcePath,
                              platform::GameObject* parent = nullptr, const LevelLoadOptions& options = {});
  static LevelLoadResult LoadText(platform::Runtime& runtime, std::string_view text, std::string_view fileName,
                                  platform::GameObject* parent = nullptr, const LevelLoadOptions& options = {});
  // Builds a checked document.
  static Level* Build(platform::Runtime& runtime, const LevelDocument& document,
                      platform::GameObject* parent = nullptr, const LevelLoadOptions& options = {});
};

}  // namespace orvane

/*
 * Loads a level by number or from text already read, and retires the one before it. Both ways in
 * run BeginLoad, build the objects through LevelLoader, and finish in EndLoad, which remembers the
 * root object. A failed load leaves no loaded level, only an error text. DestroyPreviousLevel acts
 * on whatever was loaded last, so it has to be called before the next load.
 */
#include "race/LevelController.h"

#include <optional>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "race/ColorController.h"
#include "race/Level.h"
#include "race/LevelLoader.h"

namespace orvane {

using namespace platform;

Level* LevelController::LoadLevel(int level, bool updateColors) {
  // Level 123 and up draw from 10 to 122; the + 1 is there because the upper end of the range is
  // left out.
  if (level > MAX_LEVEL) level = runtime().random().Range(RandomLevelMin, MAX_LEVEL + 1);
  BeginLoad(level, updateColors);
  return EndLoad(BuildLevel(level));
}

// Uses the number as given, without the random draw, since the text is already chosen.
Level* LevelController::LoadLevelText(int level, std::string_view text, std::string_view source, bool updateColors) {
  BeginLoad(level, updateColors);
  return EndLoad(Built(level, LevelLoader::LoadText(runtime(), text, source, _gameplayContainer, LoadOptions())));
}

void LevelController::BeginLoad(int level, bool updateColors) {
  _loadedLevelNumber = level;
  // Colours change before the new track is created, so it never shows in the old palette.
  if (updateColors && ColorController != nullptr) ColorController->UpdateColors();
  _lastLoadError.clear();
}

Level* LevelController::EndLoad(GameObject* object) {
  _loadedLevel = object != nullptr ? object->Ref() : ObjectRef<GameObject>();
  return object != nullptr ? object->GetComponent<Level>() : nullptr;
}

// Read after BeginLoad has updated the colours, so the track gets the materials then in force.
LevelLoadOptions LevelController::LoadOptions() const {
  LevelLoadOptions options;
  options.Looks = _buildLooks;
  if (ColorController != nullptr) {
    options.RoadMaterial = ColorController->RoadMaterial;
    options.GroundMaterial = ColorController->GroundMaterial;
    options.RoadEdgeMaterial = ColorController->RoadEdgeMaterial;
  }
  return options;
}

GameObject* LevelController::BuildLevel(int level) {
  const LevelLoadOptions options = LoadOptions();
  const std::string path = ResourcePath(level);
  LevelLoadResult result;
  if (_levelFolder.empty()) {
    result = LevelLoader::Load(runtime(), path, _gameplayContainer, options);
  } else {
    const std::string name = "Level" + std::to_string(level);
    std::optional<std::string> text = Resources(_levelFolder).LoadText(name);
    if (text) {
      result = LevelLoader::LoadText(runtime(), *text, (_levelFolder / (name + ".json")).string(), _gameplayContainer,
                                     options);
    } else {
      result.error = "no such file in " + _levelFolder.string();
    }
  }
  return Built(level, result);
}

GameObject* LevelController::Built(int level, const LevelLoadResult& result) {
  if (result.ok()) return &result.level->gameObject();

  // No stand-in track: a race on it would be paid and reported as a win of this level.
  _lastLoadError = ResourcePath(level) + " could not be loaded (" + result.error + ")";
  runtime().log().Error("LevelController: " + _lastLoadError);
  return nullptr;
}

// Called after a load, this would hide the new track. Without a loaded level it does nothing.
void LevelController::DestroyPreviousLevel() {
  _previousLevel = _loadedLevel;
  GameObject* previous = _previousLevel.Get();
  if (previous == nullptr) return;
  previous->SetActive(false);
  runtime().Destroy(previous, PreviousLevelLifetime);
}

}  // namespace orvane

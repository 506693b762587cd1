#include "race/LevelController.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "race/ColorController.h"
#include "race/Level.h"
#include "race/LevelDocument.h"
#include "race/LevelLoader.h"

namespace orvane {

using namespace platform;

namespace {

// What plays when a level resource is missing or unreadable: flat road with a finish line, so
// the player can still finish and move on instead of facing an empty scene.
LevelDocument FlatTrack(int level) {
  LevelDocument doc;
  doc.Id = level;
  doc.Version = 1;

  LevelPiece road;
  road.Kind = LevelPieceKind::Ground;
  road.Name = "Road";
  road.Position = Vector3(90.0f, -1.0f, 0.0f);
  road.Shape = LevelShape{};
  road.Shape->ShapeType = LevelShape::Type::Box;
  road.Shape->Size = Vector2(240.0f, 2.0f);
  road.Material = "Road";
  doc.Pieces.push_back(road);

  LevelPiece finish;
  finish.Kind = LevelPieceKind::Finish;
  finish.Name = "Finish";
  finish.Position = Vector3(60.0f, 2.5f, 0.0f);
  finish.Shape = LevelShape{};
  finish.Shape->ShapeType = LevelShape::Type::Box;
  finish.Shape->Size = Vector2(1.0f, 5.0f);
  doc.Pieces.push_back(finish);
  doc.FinishLineName = finish.Name;
  return doc;
}

}  // namespace

Level* LevelController::LoadLevel(int level, bool updateColors) {
  if (level > MAX_LEVEL) level = runtime().random().Range(RandomLevelMin, MAX_LEVEL + 1);
  _loadedLevelNumber = level;
  // Colours change before the new track is created, so it never shows in the old palette.
  if (updateColors && ColorController != nullptr) ColorController->UpdateColors();

  GameObject* object = BuildLevel(level);
  _loadedLevel = object != nullptr ? object->Ref() : ObjectRef<GameObject>();
  return object != nullptr ? object->GetComponent<Level>() : nullptr;
}

GameObject* LevelController::BuildLevel(int level) {
  LevelLoadOptions options;
  if (ColorController != nullptr) options.RoadMaterial = ColorController->RoadMaterial;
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
  if (result.ok()) return &result.level->gameObject();

  runtime().log().Error("LevelController: " + path + " could not be loaded (" + result.error +
                        "); playing a flat track instead");
  Level* flat = LevelLoader::Build(runtime(), FlatTrack(level), _gameplayContainer, options);
  return flat != nullptr ? &flat->gameObject() : nullptr;
}

void LevelController::DestroyPreviousLevel() {
  _previousLevel = _loadedLevel;
  GameObject* previous = _previousLevel.Get();
  if (previous == nullptr) return;
  previous->SetActive(false);
  runtime().Destroy(previous, PreviousLevelLifetime);
}

}  // namespace orvane

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class GameObject;
}

class ColorController;
class Level;
struct LevelLoadOptions;
struct LevelLoadResult;

// Loads the numbered level resources ("Levels/Level7") and disposes of the previous level.
// Numbers above MAX_LEVEL play a random track from RandomLevelMin to MAX_LEVEL, drawn anew at
// every load.
class LevelController : public platform::Component {
 public:
  static constexpr int MAX_LEVEL = 122;
  static constexpr int RandomLevelMin = 10;
  // The previous level is hidden at once and destroyed this much later.
  static constexpr double PreviousLevelLifetime = 4.0;
  static constexpr const char* ResourcePrefix = "Levels/Level";

  class ColorController* ColorController = nullptr;

  // Where level objects are created; the scene root when unset.
  void SetLevelContainer(platform::GameObject* container) { _gameplayContainer = container; }
  platform::GameObject* LevelContainer() const { return _gameplayContainer; }
  // Reads "Level<n>.json" from this folder instead of the game's level resources (level tools,
  // tests); empty: the resources.
  void SetLevelFolder(std::filesystem::path folder) { _levelFolder = std::move(folder); }
  const std::filesystem::path& LevelFolder() const { return _levelFolder; }
  // Levels built without their looks (LevelLoadOptions::Looks), for races nobody watches.
  void SetBuildLooks(bool looks) { _buildLooks = looks; }

  // Null when the level cannot be loaded; LastLoadError() then says why (also logged).
  Level* LoadLevel(int level, bool updateColors);
  // The same with the level's text already read (the level tool checks it first); `source`
  // names it in errors.
  Level* LoadLevelText(int level, std::string_view text, std::string_view source, bool updateColors);
  const std::string& LastLoadError() const { return _lastLoadError; }
  void DestroyPreviousLevel();

  platform::GameObject* LoadedLevel() const { return _loadedLevel.Get(); }
  platform::GameObject* PreviousLevel() const { return _previousLevel.Get(); }
  // The resource number the last load used (after the random draw above MAX_LEVEL).
  int LoadedLevelNumber() const { return _loadedLevelNumber; }
  static std::string ResourcePath(int level) { return ResourcePrefix + std::to_string(level); }

 private:
  void BeginLoad(int level, bool updateColors);
  Level* EndLoad(platform::GameObject* object);
  LevelLoadOptions LoadOptions() const;
  platform::GameObject* BuildLevel(int level);
  platform::GameObject* Built(int level, const LevelLoadResult& result);

  platform::ObjectRef<platform::GameObject> _loadedLevel;
  platform::ObjectRef<platform::GameObject> _previousLevel;
  platform::GameObject* _gameplayContainer = nullptr;
  std::filesystem::path _levelFolder;
  int _loadedLevelNumber = 0;
  bool _buildLooks = true;
  std::string _lastLoadError;
};

}  // namespace orvane

#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "profile/ArenaConfigDTO.h"
#include "profile/CarConfigDTO.h"
#include "profile/GameConfigDTO.h"

namespace orvane {

namespace platform {
class GameObject;
class IRemoteSettings;
class PreferenceStore;
}  // namespace platform

class AnalyticsController;
class UserController;

// The game's tunable values: built-in defaults set when the hub is created, three of them
// replaceable by the remote-settings service, plus the device segment and its A/B assignment.
class ConfigController : public platform::Component {
 public:
  // Version of this build; the level messages send it as appVersion.
  static constexpr int UpdateVersion = 4;

  static constexpr const char* AbTestValueKey = "AbTestValue";
  static constexpr const char* TimeoutKey = "Timeout";
  static constexpr const char* ConnectionTimeoutKey = "ConnectionTimeout";
  // Remote time-outs outside this range (seconds) are ignored.
  static constexpr int MinRemoteTimeout = 1;
  static constexpr int MaxRemoteTimeout = 120;
  static constexpr const char* DeviceUniqueSegmentKey = "deviceUniqueSegment";
  static constexpr const char* IsGameRatedKey = "IsGameRated";
  // Game seconds between the start and the segment analytics event.
  static constexpr double SegmentEventDelay = 5.0;

  // The update-blocker overlay, from the scene; nothing here shows or hides it.
  platform::GameObject* UpdateBlocker = nullptr;

  // Called once by the hub when it is created, before any controller's first frame.
  void Init();
  void Start() override;
  void OnDestroy() override;

  void SetConfigDictionary(const GameConfigDTO& gameConfigDto);
  // Assigns the fog-density A/B segment from the device segment; first session only.
  void EnterAvailableAbTests();
  // Takes the remote values that are present; the others stay as they are.
  void HandleRemoteUpdate();
  bool ShouldShowRateUsPopup(int level, bool win);

  const std::vector<ArenaConfigDTO>& ArenaConfigList() const { return _arenaConfigList; }
  const std::vector<CarConfigDTO>& CarConfigList() const { return _carConfigList; }
  // Car stat tables, indexed by stat level - 1.
  const std::vector<float>& SpeedLevelInfos() const { return _speedLevelInfos; }
  const std::vector<float>& AccelerationLevelInfos() const { return _accelerationLevelInfos; }
  const std::vector<float>& BoostForceLevelInfos() const { return _boostForceLevelInfos; }
  const std::vector<float>& BoostStorageLevelInfos() const { return _boostStorageLevelInfos; }
  int DeviceUniqueSegment() const { return _deviceUniqueSegment; }
  float RateUsNoThanksShowTime() const { return _rateUsNoThanksShowTime; }
  int AbTestValue() const { return _abTestValue; }
  int Timeout() const { return _timeout; }
  int ConnectionTimeout() const { return _connectionTimeout; }

  // The built-in configuration.
  static GameConfigDTO DefaultGameConfig();
  static std::vector<ArenaConfigDTO> DefaultArenaConfigs();
  static std::vector<CarConfigDTO> DefaultCarConfigs();
  // Fog-density status of a device segment: 1 for segments 3, 4, 5 modulo 6, else 0.
  static int FogDensityStatusForSegment(int segment);

 private:
  platform::PreferenceStore& Prefs();
  UserController* Users();
  void SetDeviceSegment();
  void SetDefaultGameConfig();
  void SubscribeRemote();
  void UnsubscribeRemote();
  platform::Routine SendSegmentLater();

  AnalyticsController* _analyticsController = nullptr;
  UserController* _userController = nullptr;
  std::vector<ArenaConfigDTO> _arenaConfigList;
  std::vector<CarConfigDTO> _carConfigList;
  std::vector<float> _speedLevelInfos;
  std::vector<float> _accelerationLevelInfos;
  std::vector<float> _boostForceLevelInfos;
  std::vector<float> _boostStorageLevelInfos;
  int _deviceUniqueSegment = 0;
  float _rateUsNoThanksShowTime = 3;
  int _abTestValue = 1;
  int _timeout = 15;
  int _connectionTimeout = 10;

  int RemoteTimeout(const char* key, int current);
  platform::IRemoteSettings* _remoteSettings = nullptr;
  platform::Event<>::Token _remoteToken = 0;
};

}  // namespace orvane

/*
 * Supplies the game's tunable values by layering sources: built-in defaults first, then the stored
 * A/B value, then whatever the remote-settings service reports. Init sets the defaults before it
 * subscribes, so a later notification overwrites them through HandleRemoteUpdate. The same Init
 * fixes the device segment, which is kept in preferences and drives both the delayed analytics
 * event and the fog-density status. Links to the other controllers are filled in Start, and the
 * code that may need them earlier looks them up through the hub.
 */
#include "profile/ConfigController.h"

#include <charconv>
#include <chrono>
#include <string>
#include <system_error>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/IRemoteSettings.h"
#include "platform/io/PreferenceStore.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"

namespace orvane {

namespace {

// Each stat table has 24 entries, one per level: a car with speed 6 reads index 5, which is 15.58.
constexpr float SpeedTable[] = {14.0f,  14.32f, 14.63f, 14.95f, 15.26f, 15.58f, 15.89f, 16.21f,
                                16.52f, 16.84f, 17.16f, 17.47f, 17.78f, 18.1f,  18.42f, 18.73f,
                                19.05f, 19.36f, 19.68f, 20.0f,  20.32f, 20.64f, 20.96f, 21.28f};
constexpr float AccelerationTable[] = {350, 355, 360, 365, 371, 376, 381, 386, 392, 397, 402, 407,
                                       413, 418, 423, 428, 434, 439, 444, 450, 455, 460, 465, 470};
// No rule of the game reads boost force; the table climbs evenly from 1.15 to 1.394.
constexpr float BoostForceTable[] = {1.15f,  1.161f, 1.171f, 1.182f, 1.192f, 1.203f, 1.214f, 1.224f,
                                     1.235f, 1.245f, 1.256f, 1.267f, 1.277f, 1.288f, 1.299f, 1.309f,
                                     1.32f,  1.33f,  1.341f, 1.352f, 1.362f, 1.373f, 1.383f, 1.394f};
constexpr float BoostStorageTable[] = {1.0f,  1.21f, 1.42f, 1.63f, 1.84f, 2.05f, 2.26f, 2.47f,
                                       2.68f, 2.89f, 3.1f,  3.31f, 3.52f, 3.73f, 3.95f, 4.16f,
                                       4.37f, 4.58f, 4.79f, 5.0f,  5.21f, 5.42f, 5.63f, 5.84f};

// id, price, speed, acceleration, boost force, boost storage.
constexpr CarConfigDTO CarTable[] = {
    {0, 0, 6, 6, 1, 1},
    {1, 1000, 6, 6, 2, 1},
    {2, 2500, 6, 6, 3, 2},
    {3, 5000, 6, 6, 3, 4},
    {4, 5000, 6, 6, 4, 4},
    {5, 5000, 6, 6, 6, 5},
    {6, 10000, 6, 6, 8, 6},
    {7, 10000, 6, 6, 12, 8},
    {8, 15000, 6, 6, 11, 10},
    {9, 15000, 6, 6, 10, 10},
    {10, 15000, 6, 6, 12, 10},
    {11, 20000, 6, 6, 12, 11},
    {12, 25000, 6, 6, 13, 12},
    {13, 30000, 6, 6, 13, 13},
    {14, 40000, 6, 6, 14, 15},
    {15, 50000, 6, 6, 15, 15},
    {16, 75000, 6, 6, 17, 16},
    {17, 100000, 6, 6, 17, 18},
    {18, 150000, 19, 17, 19, 18},
    {19, 200000, 20, 19, 18, 18},
    {20, 250000, 20, 19, 19, 19},
    {21, 300000, 20, 20, 20, 20},
    {22, 400000, 21, 21, 21, 20},
    {23, 500000, 21, 22, 22, 21},
    {24, 750000, 22, 22, 23, 22},
    {25, 1000000, 23, 23, 23, 23},
    {26, 1500000, 24, 23, 24, 24},
    {27, 2000000, 24, 24, 24, 24},
};

template <std::size_t N>
std::vector<float> Table(const float (&values)[N]) {
  return std::vector<float>(values, values + N);
}

}  // namespace

platform::PreferenceStore& ConfigController::Prefs() { return runtime().Get<platform::PreferenceStore>(); }

// Looks the controller up on demand and caches it, because a call may come before Start has run.
// The result is null while there is no hub, so callers check it.
UserController* ConfigController::Users() {
  if (_userController == nullptr && ControllerManager::Instance != nullptr) {
    _userController = ControllerManager::Instance->UserController;
  }
  return _userController;
}

void ConfigController::Init() {
  _timeout = 15;
  _abTestValue = 1;
  _connectionTimeout = 10;
  const platform::PreferenceStore& prefs = Prefs();
  // The value saved by an earlier HandleRemoteUpdate wins over the default of 1. The two time-outs
  // are not saved, so they begin at 15 and 10 on each Init.
  if (prefs.HasKey(AbTestValueKey)) _abTestValue = prefs.GetInt(AbTestValueKey, _abTestValue);

  SetDeviceSegment();
  SetDefaultGameConfig();
  SubscribeRemote();
}

void ConfigController::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _analyticsController = hub->AnalyticsController;
    _userController = hub->UserController;
  }
}

void ConfigController::OnDestroy() { UnsubscribeRemote(); }

void ConfigController::SetDeviceSegment() {
  platform::PreferenceStore& prefs = Prefs();
  // The segment is drawn once and then reused, so the device stays in the same A/B group from one
  // run to the next.
  if (prefs.HasKey(DeviceUniqueSegmentKey)) {
    // An entry kept as text still holds the device's number.
    const std::string text = prefs.GetString(DeviceUniqueSegmentKey);
    int fromText = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fromText);
    // Only a text that is a number from start to end counts: "417" gives 417, while "41x" or an
    // empty text gives 0. The result serves as the fallback for GetInt below.
    if (error != std::errc() || end != text.data() + text.size()) fromText = 0;
    _deviceUniqueSegment = prefs.GetInt(DeviceUniqueSegmentKey, fromText);
  } else {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The millisecond part of the current time serves as the draw, giving a segment from 0 to 999.
    _deviceUniqueSegment =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    // Reaches storage with the next flush.
    prefs.SetInt(DeviceUniqueSegmentKey, _deviceUniqueSegment);
  }
  runtime().log().Debug("DeviceUniqueSegment: " + std::to_string(_deviceUniqueSegment));
  // Init runs before Start, so the analytics link is not set yet; the routine sends the segment
  // after its delay instead.
  StartRoutine(SendSegmentLater());
}

platform::Routine ConfigController::SendSegmentLater() {
  co_await platform::WaitSeconds{SegmentEventDelay};
  // Start normally has set the link by now; the hub is asked again in case it has not. With no
  // controller found, the event is dropped without a retry.
  if (_analyticsController == nullptr && ControllerManager::Instance != nullptr) {
    _analyticsController = ControllerManager::Instance->AnalyticsController;
  }
  if (_analyticsController != nullptr) _analyticsController->SendSegment(_deviceUniqueSegment);
}

std::vector<ArenaConfigDTO> ConfigController::DefaultArenaConfigs() {
  std::vector<ArenaConfigDTO> arenas;
  arenas.reserve(20);
  // Arena k needs 200 * k trophies and pays 40 + 10 * k gold: the first has 0 and 40, the last (k
  // = 19) 3800 and 230.
  for (int k = 0; k < 20; ++k) arenas.emplace_back(200 * k, 40 + 10 * k);
  return arenas;
}

std::vector<CarConfigDTO> ConfigController::DefaultCarConfigs() {
  return std::vector<CarConfigDTO>(std::begin(CarTable), std::end(CarTable));
}

GameConfigDTO ConfigController::DefaultGameConfig() {
  GameConfigDTO config;
  config.arenaConfigs = DefaultArenaConfigs();
  config.carConfigs = DefaultCarConfigs();
  return config;
}

void ConfigController::SetDefaultGameConfig() {
  _speedLevelInfos = Table(SpeedTable);
  _accelerationLevelInfos = Table(AccelerationTable);
  _boostForceLevelInfos = Table(BoostForceTable);
  _boostStorageLevelInfos = Table(BoostStorageTable);
  SetConfigDictionary(DefaultGameConfig());
  _rateUsNoThanksShowTime = 3;
}

// Replaces both lists whole, without merging by id, so pointers to earlier elements must not be
// kept across a call. The stat tables are left alone.
void ConfigController::SetConfigDictionary(const GameConfigDTO& gameConfigDto) {
  _arenaConfigList = gameConfigDto.arenaConfigs;
  _carConfigList = gameConfigDto.carConfigs;
}

void ConfigController::SubscribeRemote() {
  // Dropping any earlier subscription first keeps a repeated call from leaving two handlers
  // registered.
  UnsubscribeRemote();
  _remoteSettings = runtime().Find<platform::IRemoteSettings>();
  if (_remoteSettings == nullptr) {
    runtime().log().Warning("ConfigController: no remote-settings service; the built-in values stay");
    return;
  }
  // The service outlives the hub; a weak handle keeps a late notification harmless.
  _remoteToken = _remoteSettings->OnUpdated().Add([self = RefAs<ConfigController>()] {
    if (ConfigController* config = self.Get()) config->HandleRemoteUpdate();
  });
}

// Clearing the pointer and token makes a second call do nothing, so both SubscribeRemote and
// OnDestroy can call this in any state.
void ConfigController::UnsubscribeRemote() {
  if (_remoteSettings != nullptr) _remoteSettings->OnUpdated().Remove(_remoteToken);
  _remoteSettings = nullptr;
  _remoteToken = 0;
}

int ConfigController::FogDensityStatusForSegment(int segment) {
  // Half of the remainders give 1: segment 10 leaves 4 and gets 1, segment 12 leaves 0 and gets 0.
  int rest = segment % 6;
  return (rest == 3 || rest == 4 || rest == 5) ? 1 : 0;
}

void ConfigController::EnterAvailableAbTests() {
  runtime().log().Debug("EnterAvailableAbTests");
  int status = FogDensityStatusForSegment(_deviceUniqueSegment);
  if (UserController* users = Users()) users->SetFogDensityAbStatus(status);
  runtime().log().Debug("AB STATUS: " + std::to_string(status));
}

// Reads _remoteSettings without a check, so the caller must have made sure it is set. Both limits
// are accepted: with a current value of 15, a remote 120 is taken, while 0 or 121 is logged and 15
// stays.
int ConfigController::RemoteTimeout(const char* key, int current) {
  const int value = _remoteSettings->GetInt(key, current);
  // 0 or less would switch the time-out off and let a stalled server hang a purchase forever.
  if (value < MinRemoteTimeout || value > MaxRemoteTimeout) {
    runtime().log().Warning(std::string("ConfigController: remote ") + key + " of " + std::to_string(value) +
                            " s is outside " + std::to_string(MinRemoteTimeout) + " to " +
                            std::to_string(MaxRemoteTimeout) + " s; keeping " + std::to_string(current) + " s");
    return current;
  }
  return value;
}

void ConfigController::HandleRemoteUpdate() {
  runtime().log().Debug("HandleRemoteUpdate");
  if (_remoteSettings != nullptr) {
    // The current value is passed as the fallback, so a key the service does not hold changes
    // nothing.
    _abTestValue = _remoteSettings->GetInt(AbTestValueKey, _abTestValue);
    _timeout = RemoteTimeout(TimeoutKey, _timeout);
    _connectionTimeout = RemoteTimeout(ConnectionTimeoutKey, _connectionTimeout);
  }
  // Saved so that the next Init starts from this value even before the service has answered.
  Prefs().SetInt(AbTestValueKey, _abTestValue);
  runtime().log().Debug("AbTestValue: " + std::to_string(_abTestValue));
}

bool ConfigController::ShouldShowRateUsPopup(int level, bool win) {
  // The mere presence of the key counts as rated; its value is not read.
  if (Prefs().HasKey(IsGameRatedKey)) return false;
  UserController* users = Users();
  if (users != nullptr && users->IsRateUsRequestedCurrentSession) return false;
  if (!win) return false;
  // Only a win on one of these exact levels qualifies: winning level 7 asks, losing it or winning
  // level 8 does not.
  return level == 7 || level == 15 || level == 22;
}

}  // namespace orvane

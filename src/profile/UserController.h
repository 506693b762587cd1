#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/device/FacebookPictureResult.h"
#include "profile/User.h"

namespace orvane {

namespace platform {
class PreferenceStore;
class CredentialStore;
}  // namespace platform

class NetworkController;
class ConfigController;

// Owner of the player record: the only code that reads or writes it. The record is loaded by
// InitUser and written back in full after every change; events are raised after the save.
class UserController : public platform::Component {
 public:
  static constexpr const char* CurrentUserKey = "current_user";
  static constexpr const char* CurrentUserHashKey = "current_user_hash";
  // Name of the account password in the credential store.
  static constexpr const char* PasswordCredential = "account_password";

  // A rating prompt has completed during this run.
  bool IsRateUsRequestedCurrentSession = false;
  // The Facebook profile picture once fetched; empty until then.
  std::shared_ptr<const platform::FacebookPictureResult> ProfilePicture;

  platform::Event<> OnGoldUpdated;
  platform::Event<> OnLevelUpdated;
  platform::Event<> OnSelectedCarUpdated;
  platform::Event<> OnCarInventoryUpdated;

  // Loads or creates the record, then calls callback(true) before returning.
  void InitUser(const std::function<void(bool)>& callback);
  void GetUserFromLocalData();
  void SaveCurrentUser(bool forceSave);
  std::string GetRandomUserId();
  bool IsUserRegistered() const { return !_currentUser.UserId.empty(); }

  int GetSessionCount() const { return _currentUser.SessionCount; }
  void IncreaseSessionCount();

  int GetLevel() const { return _currentUser.Level; }
  void SetLevel(int level);
  int GetGold() const { return _currentUser.Gold; }
  void SetGold(int gold);
  int GetSelectedCarId() const { return _currentUser.SelectedCarId; }
  void SetSelectedCarId(int id);
  // The record's own list: append to it, then hand it back through SetCarInventory.
  std::vector<int>& GetCarInventory() { return _currentUser.CarInventory; }
  void SetCarInventory(const std::vector<int>& carInventory);

  bool IsAdsRemoved() const { return _currentUser.IsAdsRemoved; }
  int GetInterstitialWatchCount() const { return _currentUser.InterstitialWatchCount; }
  void SetInterstitialWatchCount(int count);
  int GetRewardedWatchCount() const { return _currentUser.RewardedWatchCount; }
  void SetRewardedWatchCount(int count);
  int GetFogDensityAbStatus() const { return _currentUser.FogDensityStatus; }
  void SetFogDensityAbStatus(int status);
  bool GetIsFbLoggedIn() const { return _currentUser.IsFbLoggedIn; }
  void SetIsFbLoggedIn(bool isLoggedIn);
  bool IsGdprAccepted() const { return _currentUser.IsGdprAccepted; }
  void SetIsGdprAccepted();

  std::string GetUserId() const { return _currentUser.UserId; }
  std::string GetUserToken() const { return _currentUser.Token; }
  std::string GetNickname() const { return _currentUser.NickName; }
  int GetUserTrophy() const { return _currentUser.Trophy; }
  // The backend account password from the credential store; empty when there is none.
  std::string GetPassword();

  // Switches to the backend account found for the player's Facebook identity: a new record for
  // that id, keeping a few of the old values, saved at once.
  void ResetUserForFacebookLogin(const std::string& userId, const std::string& password);

 private:
  platform::PreferenceStore& Prefs();
  platform::CredentialStore* Credentials();
  const std::string& RecordSalt();
  // Decodes a record text into _currentUser; a text that does not decode gives a new record.
  void LoadRecordText(std::string_view json, const char* source);
  // A password found in a stored record moves to the credential store.
  void MovePasswordToCredentials();
  bool StorePassword(const std::string& password);

  User _currentUser;
  // RecordSalt as of this settings revision.
  std::uint64_t _saltRevision = 0;
  std::string _salt;
  // The last saved text; kept so a save reuses its buffer.
  std::string _recordText;
  // Taken in InitUser; nothing here calls them yet.
  [[maybe_unused]] NetworkController* _networkController = nullptr;
  [[maybe_unused]] ConfigController* _configController = nullptr;
};

}  // namespace orvane

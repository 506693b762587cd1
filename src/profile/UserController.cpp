/*
 * Loads, changes and saves one in-memory player record. InitUser comes first: it reads the stored
 * text, checks it against its salted hash or decrypts the legacy form, decodes it, and gives a
 * record without an id a fresh one. Setters then change a field and go through SaveCurrentUser,
 * which writes text and hash as a pair; some also raise an event. The account password goes to the
 * credential store and stays in the record only when that store cannot take it.
 */
#include "profile/UserController.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "profile/EncryptionHelper.h"
#include "profile/HashStringHelper.h"

namespace orvane {

platform::PreferenceStore& UserController::Prefs() { return runtime().Get<platform::PreferenceStore>(); }

// Uses the runtime's credential store, or registers one over the data directory on first need. The
// result is null when no directory is configured, so callers must check it.
platform::CredentialStore* UserController::Credentials() {
  platform::Runtime& rt = runtime();
  if (auto* store = rt.Find<platform::CredentialStore>()) return store;
  if (rt.options().dataDir.empty()) return nullptr;
  return &rt.Set<platform::CredentialStore>(std::make_unique<platform::CredentialStore>(rt.options().dataDir));
}

// Rereads the setting only when the settings revision has moved. The returned reference is to the
// cached member, so a later call can change its text.
const std::string& UserController::RecordSalt() {
  const platform::Settings& settings = runtime().Get<platform::Settings>();
  if (settings.Revision() != _saltRevision) {
    _salt = settings.GetString("RecordSalt");
    _saltRevision = settings.Revision();
  }
  if (_salt.empty()) runtime().log().Error("UserController: the RecordSalt setting is missing");
  return _salt;
}

void UserController::InitUser(const std::function<void(bool)>& callback) {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _networkController = hub->NetworkController;
    _configController = hub->ConfigController;
  }
  GetUserFromLocalData();
  // An empty UserId is what counts as unregistered, which covers a missing, rejected or
  // undecodable record. The save is forced so that the next start finds the same id.
  if (!IsUserRegistered()) {
    _currentUser.UserId = GetRandomUserId();
    SaveCurrentUser(true);
  }
  if (callback) callback(true);
}

void UserController::GetUserFromLocalData() {
  const platform::PreferenceStore& prefs = Prefs();
  platform::Log& log = runtime().log();
  if (!prefs.HasKey(CurrentUserKey)) {
    log.Debug("There is no user in local data.");
    _currentUser = User{};
    return;
  }
  std::string text = prefs.GetString(CurrentUserKey);
  log.Debug("Getting CurrentUser from local data.");

  if (prefs.HasKey(CurrentUserHashKey)) {
    // The hash covers the exact stored text together with RecordSalt and the hash prefix. Changing
    // either setting therefore makes existing records fail here and start over.
    if (HashStringHelper::GetSha256Hash(text, RecordSalt()) != prefs.GetString(CurrentUserHashKey)) {
      // Edited or mismatched entries: start over; the next save overwrites both.
      log.Warning("UserController: the stored player record does not match its hash; starting a new record");
      _currentUser = User{};
      return;
    }
    LoadRecordText(text, "stored");
    return;
  }

  // No hash key marks the encrypted legacy form. The next SaveCurrentUser writes plain JSON with a
  // hash, and later loads take the branch above.
  platform::IoResult<std::string> plain = EncryptionHelper::Decrypt(text);
  if (!plain.ok()) {
    log.Warning("UserController: legacy player record unreadable (" + plain.error + "); starting a new record");
    _currentUser = User{};
    return;
  }
  LoadRecordText(plain.value, "legacy");
}

void UserController::LoadRecordText(std::string_view json, const char* source) {
  // One member of the wrong type costs that member, not the whole player.
  std::vector<std::string> skipped;
  platform::JsonResult<User> decoded = platform::Json::FromJsonKeepingGoodMembers<User>(json, skipped);
  if (!decoded.ok()) {
    runtime().log().Warning(std::string("UserController: ") + source + " player record does not decode (" +
                            decoded.error + "); starting a new record");
    _currentUser = User{};
    return;
  }
  for (const std::string& why : skipped) {
    runtime().log().Warning(std::string("UserController: ") + source + " player record: " + why +
                            "; that member starts from its new-record value");
  }
  // The record has to be in place first, because MovePasswordToCredentials works on _currentUser.
  _currentUser = std::move(decoded.value);
  MovePasswordToCredentials();
}

void UserController::MovePasswordToCredentials() {
  if (_currentUser.Password.empty()) return;
  // Kept in the record until the store has it, or the account would be lost.
  if (StorePassword(_currentUser.Password)) _currentUser.Password.clear();
}

// The result tells callers whether the record may drop its own copy of the password. An empty
// password deletes the stored entry instead of saving an empty one.
bool UserController::StorePassword(const std::string& password) {
  platform::CredentialStore* store = Credentials();
  if (store == nullptr) {
    runtime().log().Error("UserController: no credential storage; the account password stays in the record");
    return false;
  }
  return password.empty() ? store->Delete(PasswordCredential) : store->Set(PasswordCredential, password);
}

std::string UserController::GetPassword() {
  platform::CredentialStore* store = Credentials();
  std::optional<std::string> stored = store != nullptr ? store->Get(PasswordCredential) : std::nullopt;
  // A password the store could not take is still in the record.
  if (!stored || stored->empty()) return _currentUser.Password;
  return *stored;
}

void UserController::SaveCurrentUser(bool forceSave) {
  platform::Log& log = runtime().log();
  log.Debug(forceSave ? "CurrentUser save started. Force Save: True" : "CurrentUser save started. Force Save: False");
  // The same buffer is stored and then hashed, so both keys describe identical text. Writing just
  // one of them would cause a mismatch, and the next load would discard the record.
  platform::Json::ToJsonInto(_currentUser, _recordText);
  platform::PreferenceStore& prefs = Prefs();
  prefs.SetString(CurrentUserKey, _recordText);
  prefs.SetString(CurrentUserHashKey, HashStringHelper::GetSha256Hash(_recordText, RecordSalt()));
  if (forceSave && !prefs.Save()) {
    log.Error("UserController: the preference store could not be written; the record stays pending");
  }
  log.Debug("CurrentUser save finished.");
}

std::string UserController::GetRandomUserId() {
  // 15 digits, the first not 0, from the secure source: the gameplay generator is seeded with the
  // current millisecond, which would give only 1000 ids.
  constexpr std::uint64_t first = 100000000000000ULL;
  // The draw is below 900000000000000 and is added to first, so 0 gives 100000000000000 and the
  // highest draw gives 999999999999999; the length stays at 15 digits.
  platform::IoResult<std::uint64_t> drawn = platform::Crypto::RandomBelow(9 * first);
  if (!drawn.ok()) {
    runtime().log().Error("UserController: cannot draw a player id: " + drawn.error);
    std::random_device device;
    // One 32-bit draw ends at 4294967295, far short of the range, so two are joined into 64 bits
    // before the remainder is taken.
    drawn.value = ((static_cast<std::uint64_t>(device()) << 32) | device()) % (9 * first);
  }
  return std::to_string(first + drawn.value);
}

void UserController::IncreaseSessionCount() {
  ++_currentUser.SessionCount;
  SaveCurrentUser(true);
}

void UserController::SetLevel(int level) {
  _currentUser.Level = level;
  SaveCurrentUser(true);
  OnLevelUpdated.Raise();
}

// Takes the new total, not a change: with 50 in the record, earning 20 means passing 70.
void UserController::SetGold(int gold) {
  _currentUser.Gold = gold;
  SaveCurrentUser(false);
  OnGoldUpdated.Raise();
}

void UserController::SetSelectedCarId(int id) {
  _currentUser.SelectedCarId = id;
  SaveCurrentUser(false);
  OnSelectedCarUpdated.Raise();
}

void UserController::SetCarInventory(const std::vector<int>& carInventory) {
  // GetCarInventory hands out the record's own list, so the argument may be that very vector. The
  // copy is then skipped, but the save and the event still follow.
  if (&carInventory != &_currentUser.CarInventory) _currentUser.CarInventory = carInventory;
  SaveCurrentUser(false);
  OnCarInventoryUpdated.Raise();
}

void UserController::SetInterstitialWatchCount(int count) {
  _currentUser.InterstitialWatchCount = count;
  SaveCurrentUser(false);
}

void UserController::SetRewardedWatchCount(int count) {
  _currentUser.RewardedWatchCount = count;
  SaveCurrentUser(false);
}

void UserController::SetFogDensityAbStatus(int status) {
  _currentUser.FogDensityStatus = status;
  SaveCurrentUser(true);
}

void UserController::SetIsFbLoggedIn(bool isLoggedIn) {
  _currentUser.IsFbLoggedIn = isLoggedIn;
  SaveCurrentUser(true);
}

void UserController::SetIsGdprAccepted() {
  _currentUser.IsGdprAccepted = true;
  SaveCurrentUser(true);
}

void UserController::ResetUserForFacebookLogin(const std::string& userId, const std::string& password) {
  // Set aside before the reset on the next line, since the kept fields are copied from it below.
  User old = std::move(_currentUser);
  _currentUser = User{};
  _currentUser.UserId = userId;
  if (!StorePassword(password)) _currentUser.Password = password;
  _currentUser.IsPasswordNew = true;
  _currentUser.IsFbLoggedIn = true;
  // Just the fields copied here survive the switch; others take new-record values, such as Gold 50
  // and Level 1. No update event is raised, so displays that rely on those events are not told.
  _currentUser.IsAdsRemoved = old.IsAdsRemoved;
  _currentUser.SessionCount = old.SessionCount;
  _currentUser.RegisterTimestamp = old.RegisterTimestamp;
  _currentUser.LastPlayedLevel = old.LastPlayedLevel;
  _currentUser.WinSequence = old.WinSequence;
  _currentUser.IsGdprAccepted = old.IsGdprAccepted;
  SaveCurrentUser(true);
}

}  // namespace orvane

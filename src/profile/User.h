#pragma once

#include <string>
#include <vector>

#include "platform/io/Json.h"

namespace orvane {

// The player record, kept as one hash-guarded JSON text in the preference store. The member
// order of the text is the field order here, so fields are only ever appended.
struct User {
  std::string UserId;
  // Always empty in the record: the account password lives in the credential store.
  std::string Password;
  std::string NickName;
  std::string Token;
  int Trophy = 0;
  int MaxReachedTrophy = 0;
  int Gold = 50;
  bool InGame = false;
  int WinSequence = 0;
  int RegisterTimestamp = 0;
  std::string Country;
  std::string LastPlayedLevel;
  int SessionCount = 0;
  bool IsAdsRemoved = false;
  int Speed = 1;
  int Acceleration = 1;
  int BoostStorage = 1;
  int BoostForce = 1;
  bool IsPasswordNew = false;
  bool IsFbLoggedIn = false;
  int SelectedCarId = 0;
  bool IsGdprAccepted = false;
  // Owned cars in the order obtained; car 0 is owned without being listed.
  std::vector<int> CarInventory;
  int DailyGoldLimitTimestamp = 0;
  int DailyReceivedGold = 0;
  std::string LastJoinedTournamentId;
  std::string LastJoinedTournamentGroupId;
  int Level = 1;
  int InterstitialWatchCount = 0;
  int RewardedWatchCount = 0;
  int KeysCount = 0;
  // -1 until the fog-density A/B segment is assigned, then 0 or 1.
  int FogDensityStatus = -1;

  ORVANE_RECORD(UserId, Password, NickName, Token, Trophy, MaxReachedTrophy, Gold, InGame, WinSequence,
                RegisterTimestamp, Country, LastPlayedLevel, SessionCount, IsAdsRemoved, Speed, Acceleration,
                BoostStorage, BoostForce, IsPasswordNew, IsFbLoggedIn, SelectedCarId, IsGdprAccepted, CarInventory,
                DailyGoldLimitTimestamp, DailyReceivedGold, LastJoinedTournamentId, LastJoinedTournamentGroupId, Level,
                InterstitialWatchCount, RewardedWatchCount, KeysCount, FogDensityStatus)
};

}  // namespace orvane

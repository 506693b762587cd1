#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/Store.h"

namespace orvane::server {

// The backend's endpoints, apart from HTTP: each request is a path, a body, the "hash" header
// and the sender's address; each answer a status, a body and, for the checked endpoints, the
// "hash" header the game verifies. Safe to call from many threads at once.
class BackendService {
 public:
  struct Limits {
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxJsonDepth = 16;
    // Players tried for a player-bound signature: the most recent ones seen from the address.
    int candidatePlayers = 32;
  };
  struct Config {
    // The same prefix the game signs with.
    std::string hashPrefix;
    // Key the account passwords are derived from; never logged.
    std::string accountKey;
    Limits limits;
    // Seconds since the epoch; tests may move time.
    std::function<std::int64_t()> clock;
  };
  struct Incoming {
    std::string path;
    std::string body;
    std::optional<std::string> hash;
    std::string address;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::optional<std::string> hash;
    // Why it was answered so, for the request log: never a secret or a body.
    std::string note;
  };

  static constexpr const char* LevelStartPath = "/pelta/level-start";
  static constexpr const char* LevelEndPath = "/pelta/level-end";
  static constexpr const char* LevelRewardedPath = "/pelta/level-rewarded";
  static constexpr const char* BuyCarPath = "/pelta/buy-car";
  static constexpr const char* FbConnectPath = "/pelta/fb-connect";
  static constexpr const char* SupportTicketPath = "/base/support-ticket";

  BackendService(Store& store, Config config);

  Reply Handle(const Incoming& request);
  const Limits& limits() const { return _config.limits; }

  // The password the account-link answer hands back for a player: derived, never stored.
  std::string AccountPassword(std::string_view playerId) const;

 private:
  Reply LevelStart(const Incoming& request);
  Reply LevelEnd(const Incoming& request);
  Reply LevelRewarded(const Incoming& request);
  Reply BuyCar(const Incoming& request);
  Reply FbConnect(const Incoming& request);
  Reply SupportTicket(const Incoming& request);

  // Plain form: hash of prefix + salt + body.
  bool PlainSignatureHolds(const Incoming& request, std::string_view salt) const;
  // Player-bound form: the player among those seen from the address whose id makes the hash.
  std::optional<std::string> SigningPlayer(const Incoming& request, std::string_view salt, std::string& note);
  Reply SignedAnswer(std::string body, std::string_view salt, std::string_view playerId, std::string note) const;
  Reply RecordLevel(const Incoming& request, const std::string& salt, Store::LevelEvent event);
  std::int64_t Now() const;

  Store& _store;
  Config _config;
};

}  // namespace orvane::server

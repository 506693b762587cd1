#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BuyCarStatus.h"
#include "platform/io/IoResult.h"
#include "server/Database.h"

namespace orvane::server {

// What the backend keeps: players, level events, the car ledger, Facebook links and support
// tickets, plus the salts already seen. Every operation is one transaction, so a refused or
// failed request leaves nothing behind, and several processes over one PostgreSQL agree.
class Store {
 public:
  // A salt counts as a replay when the same player key used it less than `replayWindowSeconds` ago.
  Store(std::unique_ptr<Database> database, std::int64_t replayWindowSeconds);

  // Brings the schema up to date; the same migrations run on both databases.
  platform::IoStatus Migrate();
  // One round trip to the database, for the health check.
  platform::IoStatus Ping();
  Database& database() { return *_database; }
  std::int64_t ReplayWindowSeconds() const { return _replayWindow; }

  enum class Claim { Accepted, Replayed };

  struct Request {
    // "player:<id>" for requests of a known player, else "address:<remote address>".
    std::string replayKey;
    std::string salt;
    std::string address;
    std::int64_t now = 0;
  };

  struct LevelEvent {
    std::string kind;  // "start", "end", "rewarded"
    std::optional<std::string> playerId;
    std::int64_t levelId = 0;
    std::int64_t appVersion = 0;
    std::optional<bool> win;
  };
  platform::IoResult<Claim> RecordLevelEvent(const Request& request, const LevelEvent& event);

  // Players seen from this address, most recent first: the candidates for a player-bound
  // signature, since those messages do not carry the player's id.
  platform::IoResult<std::vector<std::string>> PlayersSeenAt(const std::string& address, int limit);

  struct Purchase {
    Claim claim = Claim::Accepted;
    // False: the server has no gold for this player and answered nothing (nothing stored).
    bool goldKnown = false;
    BuyCarStatus status = BuyCarStatus::INVALID_ITEM;
    std::int64_t gold = 0;
  };
  // `price` is empty for a car id the game does not have.
  platform::IoResult<Purchase> BuyCar(const Request& request, const std::string& playerId, std::int64_t carId,
                                      std::optional<std::int64_t> price);

  struct Link {
    Claim claim = Claim::Accepted;
    std::string playerId;
    std::string nickname;
    std::int64_t trophy = 0;
  };
  // Links fbId to the player unless it already belongs to someone; answers the owner.
  platform::IoResult<Link> LinkFacebook(const Request& request, const std::string& playerId, const std::string& fbId);

  struct Ticket {
    std::string email;
    std::string content;
    std::string gameId;
  };
  // The new ticket's id.
  platform::IoResult<std::string> AddSupportTicket(const Ticket& ticket, const std::string& address, std::int64_t now);

  // The operator's word on a player's gold (the game reports none); creates the player if new.
  platform::IoStatus SetGold(const std::string& playerId, std::int64_t gold, std::int64_t now);

  // Forgets salts older than the window; the number of rows removed.
  platform::IoResult<std::int64_t> PruneSalts(std::int64_t now);

  struct Counts {
    std::int64_t players = 0;
    std::int64_t levelEvents = 0;
    std::int64_t purchases = 0;
    std::int64_t links = 0;
    std::int64_t tickets = 0;
  };
  platform::IoResult<Counts> Count();

 private:
  std::unique_ptr<Database> _database;
  std::int64_t _replayWindow;
};

// Opens the store named by a database URL: "postgresql://..." / "postgres://..." (or a libpq
// "key=value" string) for PostgreSQL, "sqlite:PATH" or a plain path for SQLite.
platform::IoResult<std::unique_ptr<Store>> OpenStore(const std::string& url, std::int64_t replayWindowSeconds,
                                                     int connections);

}  // namespace orvane::server

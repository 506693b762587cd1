/*
 * Keeps the game's server-side records in either SQLite or PostgreSQL through one set of SQL.
 * OpenStore picks the database from the URL and brings its schema up to date before handing out a
 * Store. Each operation is a single Transaction whose lambda fills a local result, and that result
 * is returned only if the transaction succeeded. Signed requests first claim their salt in the
 * same transaction as their writes, so claim and effect are kept or dropped together. A replay or
 * a refused purchase is a successful result with its own code, not a failure.
 */
#include "server/Store.h"

#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/Crypto.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace orvane::server {

using platform::IoResult;
using platform::IoStatus;
using Outcome = Database::Outcome;

namespace {

// Each migration is a list of statements, written in the SQL both databases speak. Append
// new migrations; never edit one that has shipped.
const std::vector<std::vector<const char*>>& Migrations() {
  // Migrate uses a migration's place in this list, counted from 1, as its version, so reordering
  // entries would make existing databases skip or repeat steps. Within a migration, players comes
  // first because later tables refer to it. players.gold has no default: NULL means the server
  // does not know the balance, which BuyCar treats differently from 0.
  static const std::vector<std::vector<const char*>> migrations = {
      {
          R"(CREATE TABLE players (
               id TEXT PRIMARY KEY,
               nickname TEXT NOT NULL DEFAULT '',
               trophy BIGINT NOT NULL DEFAULT 0,
               gold BIGINT,
               created_at BIGINT NOT NULL,
               last_seen BIGINT NOT NULL))",
          R"(CREATE TABLE player_addresses (
               address TEXT NOT NULL,
               player_id TEXT NOT NULL REFERENCES players (id),
               last_seen BIGINT NOT NULL,
               PRIMARY KEY (address, player_id)))",
          "CREATE INDEX player_addresses_recent ON player_addresses (address, last_seen)",
          R"(CREATE TABLE seen_salts (
               player_key TEXT NOT NULL,
               salt TEXT NOT NULL,
               seen_at BIGINT NOT NULL,
               PRIMARY KEY (player_key, salt)))",
          "CREATE INDEX seen_salts_age ON seen_salts (seen_at)",
          R"(CREATE TABLE level_events (
               kind TEXT NOT NULL,
               player_id TEXT REFERENCES players (id),
               level_id BIGINT NOT NULL,
               app_version BIGINT NOT NULL,
               win INTEGER,
               address TEXT NOT NULL,
               received_at BIGINT NOT NULL))",
          "CREATE INDEX level_events_player ON level_events (player_id)",
          R"(CREATE TABLE car_purchases (
               player_id TEXT NOT NULL REFERENCES players (id),
               car_id BIGINT NOT NULL,
               price BIGINT NOT NULL,
               bought_at BIGINT NOT NULL,
               PRIMARY KEY (player_id, car_id)))",
          R"(CREATE TABLE gold_ledger (
               player_id TEXT NOT NULL REFERENCES players (id),
               change BIGINT NOT NULL,
               balance BIGINT NOT NULL,
               reason TEXT NOT NULL,
               at BIGINT NOT NULL))",
          "CREATE INDEX gold_ledger_player ON gold_ledger (player_id)",
          R"(CREATE TABLE facebook_links (
               fb_id TEXT PRIMARY KEY,
               player_id TEXT NOT NULL REFERENCES players (id),
               linked_at BIGINT NOT NULL))",
          R"(CREATE TABLE support_tickets (
               id TEXT PRIMARY KEY,
               email TEXT NOT NULL,
               content TEXT NOT NULL,
               game_id TEXT NOT NULL,
               address TEXT NOT NULL,
               received_at BIGINT NOT NULL))",
      },
  };
  return migrations;
}

// Query results arrive as text, with no value for NULL. NULL, text that does not start with a
// number and a number out of range all give the fallback, because from_chars leaves value
// untouched on error.
std::int64_t ToInt(const std::optional<std::string>& text, std::int64_t fallback = 0) {
  if (!text) return fallback;
  std::int64_t value = fallback;
  std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// Returns an empty id when no random bytes are to be had; AddSupportTicket turns that into a
// failure.
std::string NewTicketId() {
  std::array<std::uint8_t, 12> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  return platform::Crypto::HexLower(bytes);
}

// Takes the salt for the request's key unless it was used within the window.
IoResult<Store::Claim> ClaimSalt(SqlSession& session, const Store::Request& request, std::int64_t window) {
  // One statement both checks and claims, so two copies of a request cannot both pass. A new pair
  // is inserted and returns a row; a known pair returns one only if it is older than the window.
  // With now 10000 and a window of 3600 the limit is 6400: a salt seen at 6399 is accepted again,
  // one seen at 6400 returns no row and counts as replayed.
  auto rows = session.Query(
      "INSERT INTO seen_salts (player_key, salt, seen_at) VALUES ($1, $2, $3) "
      "ON CONFLICT (player_key, salt) DO UPDATE SET seen_at = excluded.seen_at "
      "WHERE seen_salts.seen_at < $4 RETURNING 1",
      {request.replayKey, request.salt, request.now, request.now - window});
  if (!rows.ok()) return IoResult<Store::Claim>::Failure(rows.error);
  return IoResult<Store::Claim>::Success(rows.value.empty() ? Store::Claim::Replayed : Store::Claim::Accepted);
}

// Creates the player on first contact and remembers where it was seen.
void TouchPlayer(SqlSession& session, const std::string& playerId, const std::string& address, std::int64_t now) {
  // The player row must come first, because player_addresses refers to it. A new player gets no
  // gold value here, so the balance starts as unknown.
  session.Query(
      "INSERT INTO players (id, created_at, last_seen) VALUES ($1, $2, $2) "
      "ON CONFLICT (id) DO UPDATE SET last_seen = excluded.last_seen",
      {playerId, now});
  session.Query(
      "INSERT INTO player_addresses (address, player_id, last_seen) VALUES ($1, $2, $3) "
      "ON CONFLICT (address, player_id) DO UPDATE SET last_seen = excluded.last_seen",
      {address, playerId, now});
}

}  // namespace

Store::Store(std::unique_ptr<Database> database, std::int64_t replayWindowSeconds)
    : _database(std::move(database)), _replayWindow(replayWindowSeconds) {}

// Creates the version table if needed, then applies each missing migration in its own transaction.
// If one fails, the earlier ones stay, and the next start goes on from the failed one.
IoStatus Store::Migrate() {
  IoStatus created = _database->Transaction(
      [](SqlSession& session) {
        session.Query(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
        return Outcome::Commit;
      },
      Database::Mode::Schema);
  if (!created.ok()) return IoStatus::Failure("schema: " + created.error);
  const auto& migrations = Migrations();
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    const auto version = static_cast<std::int64_t>(i + 1);
    IoStatus applied = _database->Transaction(
        [&](SqlSession& session) {
          auto done = session.Query("SELECT 1 FROM schema_migrations WHERE version = $1", {version});
          // A version already recorded is skipped. A failed lookup leaves the same way, and the
          // session's stored error then makes the transaction fail despite the Commit.
          if (!done.ok() || !done.value.empty()) return Outcome::Commit;
          // The statements and the version row share one transaction, so a version is recorded
          // only if all its statements took effect. Single results go unchecked because a session
          // stops at its first error.
          for (const char* statement : migrations[i]) session.Query(statement);
          session.Query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                        {version, std::int64_t{0}});
          return Outcome::Commit;
        },
        Database::Mode::Schema);
    if (!applied.ok()) return IoStatus::Failure("schema migration " + std::to_string(version) + ": " + applied.error);
  }
  return IoStatus::Success();
}

// Goes through a full transaction, so on SQLite it also shows that the write lock can be had. The
// rollback still reports success, as there is nothing to keep.
IoStatus Store::Ping() {
  return _database->Transaction(
      [](SqlSession& session) {
        session.Query("SELECT 1");
        return Outcome::Rollback;
      },
      Database::Mode::Relaxed);
}

// Stores one event, in Relaxed mode because losing a few on a power cut is acceptable for
// telemetry. A replay writes nothing and comes back as a success whose claim is Replayed.
IoResult<Store::Claim> Store::RecordLevelEvent(const Request& request, const LevelEvent& event) {
  Claim claim = Claim::Accepted;
  IoStatus status = _database->Transaction(
      [&](SqlSession& session) {
        auto claimed = ClaimSalt(session, request, _replayWindow);
        claim = claimed.ok() ? claimed.value : Claim::Accepted;
        if (!claimed.ok() || claim == Claim::Replayed) return Outcome::Rollback;
        // Comes before the insert, since level_events.player_id must name an existing player.
        if (event.playerId) TouchPlayer(session, *event.playerId, request.address, request.now);
        // An event without a player or a result is stored with NULL in that column; a win is 1 and
        // a loss 0, so "not known" stays apart from "lost".
        SqlValue player = event.playerId ? SqlValue(*event.playerId) : SqlValue(nullptr);
        SqlValue win = event.win ? SqlValue(std::int64_t{*event.win ? 1 : 0}) : SqlValue(nullptr);
        session.Query(
            "INSERT INTO level_events (kind, player_id, level_id, app_version, win, address, received_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {event.kind, player, event.levelId, event.appVersion, win, request.address, request.now});
        return Outcome::Commit;
      },
      Database::Mode::Relaxed);
  if (!status.ok()) return IoResult<Claim>::Failure(status.error);
  return IoResult<Claim>::Success(claim);
}

// Lists the players last seen at an address, latest first and at most limit of them.
IoResult<std::vector<std::string>> Store::PlayersSeenAt(const std::string& address, int limit) {
  std::vector<std::string> players;
  IoStatus status = _database->Transaction(
      [&](SqlSession& session) {
        // Cleared inside the work, so the list would hold the rows of one run even if the work
        // were run again.
        players.clear();
        auto rows =
            session.Query("SELECT player_id FROM player_addresses WHERE address = $1 ORDER BY last_seen DESC LIMIT $2",
                          {address, std::int64_t{limit}});
        if (rows.ok()) {
          for (const SqlRow& row : rows.value) {
            if (row[0]) players.push_back(*row[0]);
          }
        }
        return Outcome::Rollback;
      },
      Database::Mode::Relaxed);
  if (!status.ok()) return IoResult<std::vector<std::string>>::Failure(status.error);
  return IoResult<std::vector<std::string>>::Success(std::move(players));
}

// Checks run in a fixed order, and the first that applies decides the answer: replayed salt,
// unknown gold, no price, already owned, too little gold. The refusals from the price check on
// commit, so their salt stays used and sending the same request again is a replay. The default
// Durable mode means a purchase is on disk before the player hears of it.
IoResult<Store::Purchase> Store::BuyCar(const Request& request, const std::string& playerId, std::int64_t carId,
                                        std::optional<std::int64_t> price) {
  Purchase purchase;
  IoStatus status = _database->Transaction([&](SqlSession& session) {
    purchase = Purchase{};
    auto claimed = ClaimSalt(session, request, _replayWindow);
    if (!claimed.ok()) return Outcome::Rollback;
    purchase.claim = claimed.value;
    if (purchase.claim == Claim::Replayed) return Outcome::Rollback;
    // The update locks the player's row until the end, so purchases of one player run one
    // after another even across server processes.
    auto player =
        session.Query("UPDATE players SET last_seen = $2 WHERE id = $1 RETURNING gold", {playerId, request.now});
    // Three cases count as unknown gold: a failed query, no such player, and a NULL balance. The
    // order of the tests matters, as the last one reads a row the others have shown to exist. The
    // rollback also gives back the salt claimed above.
    if (!player.ok() || player.value.empty() || !player.value[0][0]) {
      purchase.goldKnown = false;
      return Outcome::Rollback;
    }
    purchase.goldKnown = true;
    purchase.gold = ToInt(player.value[0][0]);
    // No price means the caller found none for this car.
    if (!price) {
      purchase.status = BuyCarStatus::INVALID_ITEM;
      return Outcome::Commit;
    }
    auto owned = session.Query("SELECT 1 FROM car_purchases WHERE player_id = $1 AND car_id = $2", {playerId, carId});
    if (!owned.ok()) return Outcome::Rollback;
    // Car 0 belongs to every player from the start.
    if (carId == 0 || !owned.value.empty()) {
      purchase.status = BuyCarStatus::ALREADY_BOUGHT;
      return Outcome::Commit;
    }
    // Gold equal to the price is enough: 500 gold buys a car for 500 and leaves 0.
    if (purchase.gold < *price) {
      purchase.status = BuyCarStatus::NOT_ENOUGH_GOLD;
      return Outcome::Commit;
    }
    // With 1200 gold and a price of 500 the player keeps 700, and the ledger row below records a
    // change of -500 and a balance of 700.
    purchase.gold -= *price;
    purchase.status = BuyCarStatus::SUCCESSFUL;
    // The purchase, the new balance and the ledger row stand or fall together. The primary key on
    // player and car also keeps a car from being stored twice for one player.
    session.Query("INSERT INTO car_purchases (player_id, car_id, price, bought_at) VALUES ($1, $2, $3, $4)",
                  {playerId, carId, *price, request.now});
    session.Query("UPDATE players SET gold = $2 WHERE id = $1", {playerId, purchase.gold});
    session.Query("INSERT INTO gold_ledger (player_id, change, balance, reason, at) VALUES ($1, $2, $3, $4, $5)",
                  {playerId, -*price, purchase.gold, "car " + std::to_string(carId), request.now});
    return Outcome::Commit;
  });
  if (!status.ok()) return IoResult<Purchase>::Failure(status.error);
  return IoResult<Purchase>::Success(purchase);
}

// The first player to link an identity keeps it. If A holds it and B asks, nothing is overwritten
// and B receives A's id, nickname and trophy, while the first caller simply gets its own data
// back.
IoResult<Store::Link> Store::LinkFacebook(const Request& request, const std::string& playerId,
                                          const std::string& fbId) {
  Link link;
  IoStatus status = _database->Transaction([&](SqlSession& session) {
    link = Link{};
    auto claimed = ClaimSalt(session, request, _replayWindow);
    if (!claimed.ok()) return Outcome::Rollback;
    link.claim = claimed.value;
    if (link.claim == Claim::Replayed) return Outcome::Rollback;
    // The player must exist before the link, which refers to it.
    TouchPlayer(session, playerId, request.address, request.now);
    // Two processes linking the same identity at once: one insert wins, both read the winner.
    session.Query(
        "INSERT INTO facebook_links (fb_id, player_id, linked_at) VALUES ($1, $2, $3) "
        "ON CONFLICT (fb_id) DO NOTHING",
        {fbId, playerId, request.now});
    // Read back in any case, because the insert does not tell whether it stored a row or met an
    // older link.
    auto owner = session.Query(
        "SELECT p.id, p.nickname, p.trophy FROM facebook_links f JOIN players p ON p.id = f.player_id "
        "WHERE f.fb_id = $1",
        {fbId});
    if (!owner.ok() || owner.value.empty()) return Outcome::Rollback;
    link.playerId = owner.value[0][0].value_or("");
    link.nickname = owner.value[0][1].value_or("");
    link.trophy = ToInt(owner.value[0][2]);
    // The device may switch to that account; its next signed request comes from here.
    if (link.playerId != playerId) TouchPlayer(session, link.playerId, request.address, request.now);
    return Outcome::Commit;
  });
  if (!status.ok()) return IoResult<Link>::Failure(status.error);
  // Catches a transaction that succeeded although no owner row was found. A replay leaves the
  // player id empty too, but that is a valid answer and passes through.
  if (link.playerId.empty() && link.claim == Claim::Accepted) return IoResult<Link>::Failure("link not stored");
  return IoResult<Link>::Success(link);
}

// The id is made before the transaction, so a lack of random bytes fails without touching the
// database.
IoResult<std::string> Store::AddSupportTicket(const Ticket& ticket, const std::string& address, std::int64_t now) {
  const std::string id = NewTicketId();
  if (id.empty()) return IoResult<std::string>::Failure("no random bytes for a ticket id");
  IoStatus status = _database->Transaction([&](SqlSession& session) {
    session.Query(
        "INSERT INTO support_tickets (id, email, content, game_id, address, received_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        {id, ticket.email, ticket.content, ticket.gameId, address, now});
    return Outcome::Commit;
  });
  if (!status.ok()) return IoResult<std::string>::Failure(status.error);
  return IoResult<std::string>::Success(id);
}

// Sets the balance outright and creates the player if needed, with a ledger row for the
// difference. Going from 300 to 1000 records a change of 700 and a balance of 1000.
IoStatus Store::SetGold(const std::string& playerId, std::int64_t gold, std::int64_t now) {
  return _database->Transaction([&](SqlSession& session) {
    // The update sets last_seen to itself because DO NOTHING would return no row for an existing
    // player. It yields the old gold and does not make the player look recently active.
    auto before = session.Query(
        "INSERT INTO players (id, created_at, last_seen, gold) VALUES ($1, $2, $2, NULL) "
        "ON CONFLICT (id) DO UPDATE SET last_seen = players.last_seen RETURNING gold",
        {playerId, now});
    // An unknown balance counts as 0, so the first amount set appears in the ledger as a change of
    // its full size.
    const std::int64_t previous = before.ok() && !before.value.empty() ? ToInt(before.value[0][0]) : 0;
    session.Query("UPDATE players SET gold = $2 WHERE id = $1", {playerId, gold});
    session.Query("INSERT INTO gold_ledger (player_id, change, balance, reason, at) VALUES ($1, $2, $3, $4, $5)",
                  {playerId, gold - previous, gold, std::string("set by operator"), now});
    return Outcome::Commit;
  });
}

// Uses the same limit as ClaimSalt, strictly older than the window, so it removes only salts that
// would be accepted again anyway.
IoResult<std::int64_t> Store::PruneSalts(std::int64_t now) {
  std::int64_t removed = 0;
  IoStatus status = _database->Transaction(
      [&](SqlSession& session) {
        // RETURNING gives one row for each deleted salt, and the number of rows is the count.
        auto rows = session.Query("DELETE FROM seen_salts WHERE seen_at < $1 RETURNING 1", {now - _replayWindow});
        removed = rows.ok() ? static_cast<std::int64_t>(rows.value.size()) : 0;
        return Outcome::Commit;
      },
      Database::Mode::Relaxed);
  if (!status.ok()) return IoResult<std::int64_t>::Failure(status.error);
  return IoResult<std::int64_t>::Success(removed);
}

IoResult<Store::Counts> Store::Count() {
  Counts counts;
  IoStatus status = _database->Transaction(
      [&](SqlSession& session) {
        // One statement with five subqueries, so all the numbers describe the same moment.
        auto rows = session.Query(
            "SELECT (SELECT COUNT(*) FROM players), (SELECT COUNT(*) FROM level_events), "
            "(SELECT COUNT(*) FROM car_purchases), (SELECT COUNT(*) FROM facebook_links), "
            "(SELECT COUNT(*) FROM support_tickets)");
        if (rows.ok() && !rows.value.empty()) {
          const SqlRow& row = rows.value[0];
          // Filled by position: the order of the subqueries must match the order of the fields in
          // Counts.
          counts = Counts{ToInt(row[0]), ToInt(row[1]), ToInt(row[2]), ToInt(row[3]), ToInt(row[4])};
        }
        return Outcome::Rollback;
      },
      Database::Mode::Relaxed);
  if (!status.ok()) return IoResult<Counts>::Failure(status.error);
  return IoResult<Counts>::Success(counts);
}

// Opens the database and migrates it, so a caller never gets a Store with an old schema. The
// connections argument matters only for PostgreSQL, as SQLite uses a single one.
IoResult<std::unique_ptr<Store>> OpenStore(const std::string& url, std::int64_t replayWindowSeconds, int connections) {
  using Result = IoResult<std::unique_ptr<Store>>;
  std::unique_ptr<Database> database;
  // Besides the two URL forms, a libpq string such as "host=db dbname=game" is recognised by its
  // keys. Anything else is a file path, so a path containing "host=" would be taken for
  // PostgreSQL.
  const bool postgres = url.starts_with("postgresql://") || url.starts_with("postgres://") ||
                        url.find("dbname=") != std::string::npos || url.find("host=") != std::string::npos;
  if (postgres) {
    auto opened = PostgresDatabase::Open(url, connections);
    if (!opened.ok()) return Result::Failure(opened.error);
    database = std::move(opened.value);
  } else {
    // Drops the seven characters of "sqlite:", so "sqlite:/data/a.db" opens /data/a.db.
    std::string path = url.starts_with("sqlite:") ? url.substr(7) : url;
    auto opened = SqliteDatabase::Open(path);
    if (!opened.ok()) return Result::Failure(opened.error);
    database = std::move(opened.value);
  }
  auto store = std::make_unique<Store>(std::move(database), replayWindowSeconds);
  if (IoStatus migrated = store->Migrate(); !migrated.ok()) return Result::Failure(migrated.error);
  return Result::Success(std::move(store));
}

}  // namespace orvane::server

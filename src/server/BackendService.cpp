/*
 * Answers the game's requests without knowing about HTTP. Handle picks the handler by path and
 * applies the size and depth limits; the handler decodes the JSON, checks its fields and, except
 * for support tickets, a salted signature, then calls the store. Level events are signed with the
 * salt alone. Purchases and account links add the player's id to it, and their answers are signed
 * likewise. The store claims each salt, which is how a repeated request is noticed.
 */
#include "server/BackendService.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "backend/AnalyticsResponseDTO.h"
#include "backend/BuyCarRequestDTO.h"
#include "backend/BuyCarResponseDTO.h"
#include "backend/FbConnectRequestDTO.h"
#include "backend/FbConnectResponseDTO.h"
#include "backend/LevelEndRequestDTO.h"
#include "backend/LevelRewardedRequestDTO.h"
#include "backend/LevelStartRequestDTO.h"
#include "backend/SupportDTO.h"
#include "backend/SyncResponseDTO.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/io/Sha256Hasher.h"
#include "profile/ConfigController.h"
#include "profile/HashStringHelper.h"
#include "server/JsonDepth.h"

namespace orvane::server {

using platform::Json;

namespace {

using Reply = BackendService::Reply;

// Builds a refusal with two texts: the body for the sender and the note for the log. Refuse(503,
// "store: locked") answers "service unavailable" and logs "store: locked"; below 500 both say the
// same. The reason is copied into the body before it is moved into the note, so that order must
// stay.
Reply Refuse(int status, std::string why) {
  Reply reply;
  reply.status = status;
  Json::Value body = Json::Value::object();
  body["success"] = false;
  // What went wrong inside stays in our log; the sender learns only that it may try again.
  body["error"] = status >= 500 ? std::string("service unavailable") : why;
  reply.body = Json::Dump(body);
  reply.note = std::move(why);
  return reply;
}

// Support answers keep the record the game reads, even when refusing.
Reply SupportAnswer(int status, bool success, std::string data) {
  // Same split as in Refuse. On success the text goes out as well, so the sender receives the
  // ticket's id.
  SyncResponseDTO answer;
  answer.success = success;
  answer.data = status >= 500 ? std::string("service unavailable") : data;
  Reply reply;
  reply.status = status;
  reply.body = Json::ToJson(answer);
  reply.note = std::move(data);
  return reply;
}

// The game's salts: 0 .. 2147483646 in decimal, no sign, no leading zeros.
bool IsGameSalt(std::string_view salt) {
  // The largest salt has ten digits. Stopping there also keeps the sum below from overflowing,
  // since 9999999999 fits easily in 64 bits.
  if (salt.empty() || salt.size() > 10) return false;
  // "0" alone passes, "007" does not, so each number has a single spelling and cannot be claimed
  // twice in different forms.
  if (salt.size() > 1 && salt[0] == '0') return false;
  std::int64_t value = 0;
  for (char c : salt) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 2147483646;
}

// One to 64 ASCII letters, digits, hyphens or underscores. The ranges are spelled out so that the
// locale has no say, and a colon can never enter the replay keys built from an id.
bool IsPlayerId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Takes 1 to maxSize bytes without control characters. The loop variable is unsigned on purpose:
// as signed chars, UTF-8 bytes from 0x80 up would be negative, fall below 0x20 and be refused.
bool IsPrintable(std::string_view text, std::size_t maxSize) {
  if (text.empty() || text.size() > maxSize) return false;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string NewSalt() {
  std::uint32_t random = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) return {};
  // The remainder lies in 0 .. 2147483646, the range IsGameSalt accepts: 2147483646 stays as it is
  // and 2147483647 becomes 0.
  return std::to_string(random % 2147483647u);
}

// One hasher per thread, reused from request to request, so worker threads need no lock around it.
platform::Sha256Hasher& ThreadHasher() {
  thread_local platform::Sha256Hasher hasher;
  return hasher;
}

std::optional<std::int64_t> CarPrice(std::int64_t carId) {
  // Built once, on the first call; the language makes that initialisation thread-safe. Prices come
  // from the game's default configuration, and an id not in it gives nullopt.
  static const std::vector<CarConfigDTO> cars = ConfigController::DefaultCarConfigs();
  for (const CarConfigDTO& car : cars) {
    if (car.id == carId) return car.price;
  }
  return std::nullopt;
}

}  // namespace

BackendService::BackendService(Store& store, Config config) : _store(store), _config(std::move(config)) {}

std::int64_t BackendService::Now() const {
  // A configured clock takes precedence, which lets a caller control time. Otherwise the result is
  // whole seconds since the Unix epoch.
  if (_config.clock) return _config.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The path, size and depth checks run in that order before a handler sees the request, so handlers
// can rely on them.
BackendService::Reply BackendService::Handle(const Incoming& request) {
  using Handler = Reply (BackendService::*)(const Incoming&);
  static const std::pair<const char*, Handler> routes[] = {
      {LevelStartPath, &BackendService::LevelStart},       {LevelEndPath, &BackendService::LevelEnd},
      {LevelRewardedPath, &BackendService::LevelRewarded}, {BuyCarPath, &BackendService::BuyCar},
      {FbConnectPath, &BackendService::FbConnect},         {SupportTicketPath, &BackendService::SupportTicket},
  };
  Handler handler = nullptr;
  for (const auto& [path, h] : routes) {
    if (request.path == path) handler = h;
  }
  if (handler == nullptr) return Refuse(404, "no such endpoint");
  if (request.body.size() > _config.limits.maxBodyBytes) return Refuse(413, "body over the size limit");
  // Measured on the raw text, before decoding, so the JSON decoder is not handed anything nested
  // deeper than the limit.
  if (JsonNestingDepth(request.body) > _config.limits.maxJsonDepth) return Refuse(400, "JSON nested too deep");
  return (this->*handler)(request);
}

// Hashes the body exactly as received. Decoding and writing it again could change spacing or field
// order, and the signature would no longer match.
bool BackendService::PlainSignatureHolds(const Incoming& request, std::string_view salt) const {
  if (!request.hash) return false;
  const std::string expected = HashStringHelper::GetSha256Hash(ThreadHasher(), _config.hashPrefix, request.body, salt);
  return HashStringHelper::HashMatches(expected, *request.hash);
}

// Finds out who signed, since the request does not say. It tries the ids the store has seen at
// this address and returns the one whose hash matches. Each candidate costs a hash over the whole
// body, which is why their number is limited. The note is written only when no player is returned.
std::optional<std::string> BackendService::SigningPlayer(const Incoming& request, std::string_view salt,
                                                         std::string& note) {
  if (!request.hash) {
    note = "no signature";
    return std::nullopt;
  }
  auto candidates = _store.PlayersSeenAt(request.address, _config.limits.candidatePlayers);
  if (!candidates.ok()) {
    note = "store: " + candidates.error;
    return std::nullopt;
  }
  std::string saltAndId;
  for (const std::string& playerId : candidates.value) {
    // Salt and id are joined without a separator: "42" and "p7" give "42p7". SignedAnswer joins
    // them the same way, so both must change together.
    saltAndId.assign(salt);
    saltAndId += playerId;
    const std::string expected =
        HashStringHelper::GetSha256Hash(ThreadHasher(), _config.hashPrefix, request.body, saltAndId);
    if (HashStringHelper::HashMatches(expected, *request.hash)) return playerId;
  }
  note = "signature matches no player seen from this address";
  return std::nullopt;
}

BackendService::Reply BackendService::SignedAnswer(std::string body, std::string_view salt, std::string_view playerId,
                                                   std::string note) const {
  Reply reply;
  // The hash must be taken before the body is moved into the reply, and over the very text that is
  // sent.
  reply.hash = HashStringHelper::GetSha256Hash(ThreadHasher(), _config.hashPrefix, body,
                                               std::string(salt) + std::string(playerId));
  reply.body = std::move(body);
  reply.note = std::move(note);
  return reply;
}

// Derives the password from the id and the account key, so nothing needs storing and the same id
// gives the same password each time. Changing the key or the message prefix changes the password
// of every account.
std::string BackendService::AccountPassword(std::string_view playerId) const {
  const std::string message = "orvane-account-password:" + std::string(playerId);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  std::size_t length = 0;
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, _config.accountKey.data(), _config.accountKey.size(),
                reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), mac.size(),
                &length) == nullptr) {
    // Empty means the HMAC could not be computed; FbConnect turns that into a 503.
    return {};
  }
  // The first 12 of the 32 bytes, written as 24 hex digits.
  return platform::Crypto::HexLower(std::span<const std::uint8_t>(mac.data(), 12));
}

// ---- level telemetry -------------------------------------------------------------------------

BackendService::Reply BackendService::RecordLevel(const Incoming& request, const std::string& salt,
                                                  Store::LevelEvent event) {
  // Salt and signature are checked before the store is touched, so a request refused here does not
  // use up its salt.
  if (!IsGameSalt(salt)) return Refuse(400, "salt missing or malformed");
  if (!PlainSignatureHolds(request, salt)) return Refuse(401, "signature does not verify");
  Store::Request stored;
  // Salts are claimed per player, or per address when the event names no player. The prefixes keep
  // an id and an address with the same text apart.
  stored.replayKey = event.playerId ? "player:" + *event.playerId : "address:" + request.address;
  stored.salt = salt;
  stored.address = request.address;
  stored.now = Now();
  // The claim on the salt and the event go to the store in one call, and its answer tells a first
  // use from a repeat.
  auto claim = _store.RecordLevelEvent(stored, event);
  if (!claim.ok()) return Refuse(503, "store: " + claim.error);
  if (claim.value == Store::Claim::Replayed) return Refuse(409, "salt already used");
  AnalyticsResponseDTO answer;
  answer.success = true;
  Reply reply;
  reply.body = Json::ToJson(answer);
  reply.note = "level " + event.kind + " stored";
  return reply;
}

BackendService::Reply BackendService::LevelStart(const Incoming& request) {
  auto decoded = Json::FromJson<LevelStartRequestDTO>(request.body);
  if (!decoded.ok()) return Refuse(400, "body: " + decoded.error);
  const LevelStartRequestDTO& message = decoded.value;
  if (!IsPlayerId(message.userId)) return Refuse(400, "userId missing or malformed");
  // The values are positional: kind, player, level, app version and win. The last is empty because
  // a level that has just started has no result.
  return RecordLevel(request, message.salt,
                     {"start", message.userId, message.levelId, message.appVersion, std::nullopt});
}

BackendService::Reply BackendService::LevelEnd(const Incoming& request) {
  auto decoded = Json::FromJson<LevelEndRequestDTO>(request.body);
  if (!decoded.ok()) return Refuse(400, "body: " + decoded.error);
  const LevelEndRequestDTO& message = decoded.value;
  if (!IsPlayerId(message.userId)) return Refuse(400, "userId missing or malformed");
  // The one event that fills in the win field.
  return RecordLevel(request, message.salt, {"end", message.userId, message.levelId, message.appVersion, message.win});
}

// This message's player is not passed on, so RecordLevel claims the salt under the sender's
// address.
BackendService::Reply BackendService::LevelRewarded(const Incoming& request) {
  auto decoded = Json::FromJson<LevelRewardedRequestDTO>(request.body);
  if (!decoded.ok()) return Refuse(400, "body: " + decoded.error);
  const LevelRewardedRequestDTO& message = decoded.value;
  return RecordLevel(request, message.salt,
                     {"rewarded", std::nullopt, message.levelId, message.appVersion, std::nullopt});
}

// ---- transactions ----------------------------------------------------------------------------

BackendService::Reply BackendService::BuyCar(const Incoming& request) {
  auto decoded = Json::FromJson<BuyCarRequestDTO>(request.body);
  if (!decoded.ok()) return Refuse(400, "body: " + decoded.error);
  const BuyCarRequestDTO& message = decoded.value;
  // The salt is part of what was signed, so its form is checked before any hashing is done with
  // it.
  if (!IsGameSalt(message.salt)) return Refuse(400, "salt missing or malformed");
  std::string why;
  std::optional<std::string> player = SigningPlayer(request, message.salt, why);
  if (!player) return Refuse(401, why);

  Store::Request stored{"player:" + *player, message.salt, request.address, Now()};
  // The price comes from this server's table and not from the message. A car it does not know is
  // passed on without a price, and the store decides the status.
  auto purchase = _store.BuyCar(stored, *player, message.carId, CarPrice(message.carId));
  if (!purchase.ok()) return Refuse(503, "store: " + purchase.error);
  if (purchase.value.claim == Store::Claim::Replayed) return Refuse(409, "salt already used");
  // The game takes over the answer's gold; without a balance of our own we must not answer.
  if (!purchase.value.goldKnown) return Refuse(409, "the player's gold is not known to this server");

  BuyCarResponseDTO answer;
  // The answer gets a salt of its own. It is sent in the body and also goes into the signature, so
  // the game can read it there and check the hash.
  answer.salt = NewSalt();
  answer.success = true;
  answer.status = purchase.value.status;
  answer.gold = static_cast<int>(purchase.value.gold);
  return SignedAnswer(
      Json::ToJson(answer), answer.salt, *player,
      "car " + std::to_string(message.carId) + " status " + std::to_string(static_cast<int>(answer.status)));
}

// Follows the same steps as BuyCar: salt, field checks, signing player, store, signed answer.
BackendService::Reply BackendService::FbConnect(const Incoming& request) {
  auto decoded = Json::FromJson<FbConnectRequestDTO>(request.body);
  if (!decoded.ok()) return Refuse(400, "body: " + decoded.error);
  const FbConnectRequestDTO& message = decoded.value;
  if (!IsGameSalt(message.salt)) return Refuse(400, "salt missing or malformed");
  if (!IsPrintable(message.fbId, 128)) return Refuse(400, "fbId missing or malformed");
  if (!IsPrintable(message.accessToken, 4096)) return Refuse(400, "accessToken missing or malformed");
  std::string why;
  std::optional<std::string> player = SigningPlayer(request, message.salt, why);
  if (!player) return Refuse(401, why);

  Store::Request stored{"player:" + *player, message.salt, request.address, Now()};
  // The store returns the player the identity belongs to, which need not be the one asking. The
  // id, password, nickname and trophies below are that player's.
  auto link = _store.LinkFacebook(stored, *player, message.fbId);
  if (!link.ok()) return Refuse(503, "store: " + link.error);
  if (link.value.claim == Store::Claim::Replayed) return Refuse(409, "salt already used");

  FbConnectResponseDTO answer;
  answer.salt = NewSalt();
  answer.success = true;
  answer.userId = link.value.playerId;
  answer.password = AccountPassword(link.value.playerId);
  answer.nickname = link.value.nickname;
  answer.trophy = static_cast<int>(link.value.trophy);
  if (answer.password.empty()) return Refuse(503, "account password unavailable");
  // Signed with the asking player's id: that is the id the game checks the answer with.
  return SignedAnswer(Json::ToJson(answer), answer.salt, *player,
                      link.value.playerId == *player ? "linked" : "identity belongs to another player");
}

// ---- support ticket --------------------------------------------------------------------------

BackendService::Reply BackendService::SupportTicket(const Incoming& request) {
  auto decoded = Json::FromJson<SupportDTO>(request.body);
  if (!decoded.ok()) return SupportAnswer(400, false, "body: " + decoded.error);
  const SupportDTO& message = decoded.value;
  if (!IsPrintable(message.email, 320)) return SupportAnswer(400, false, "email missing or malformed");
  // Content only has to be present. It does not go through IsPrintable, which would refuse the
  // line breaks of an ordinary message; its length is bounded by the body limit.
  if (message.content.empty()) return SupportAnswer(400, false, "content missing");
  if (!IsPrintable(message.gameID, 64)) return SupportAnswer(400, false, "gameID missing or malformed");
  // The store's id comes back in the answer as "ticket " plus the id, and the same text becomes
  // the log note.
  auto id = _store.AddSupportTicket({message.email, message.content, message.gameID}, request.address, Now());
  if (!id.ok()) return SupportAnswer(503, false, "store: " + id.error);
  return SupportAnswer(200, true, "ticket " + id.value);
}

}  // namespace orvane::server

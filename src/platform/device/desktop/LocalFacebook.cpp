/*
 * Plays the part of the social service on the desktop, with an identity, a session file and a log
 * of what was asked. Construction settles the identity first and then restores a session that
 * matches it. Sign-in and sign-out change the logged-in flag and the session file together, and
 * pictures, friends and invitations look at that flag before answering. Results are captured by
 * value and posted through Deliver, so a callback does not run inside the call that requested it.
 */
#include "platform/device/desktop/LocalFacebook.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/device/desktop/AtomicFileWriter.h"
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"

namespace orvane::platform::desktop {

namespace {

constexpr int DefaultPictureSize = 100;
constexpr int MaxPictureSize = 512;

// "height=N" (or "width=N") from a graph path's query, else the default.
int PictureSize(std::string_view graphPath) {
  auto query = graphPath.find('?');
  if (query == std::string_view::npos) return DefaultPictureSize;
  std::string_view rest = graphPath.substr(query + 1);
  // The first pair with a usable number wins. For "me/picture?type=large&height=200" the pair
  // "type=large" matches neither key and is dropped, then "height=200" gives 200.
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    for (std::string_view key : {std::string_view("height="), std::string_view("width=")}) {
      if (pair.substr(0, key.size()) != key) continue;
      std::string_view number = pair.substr(key.size());
      int value = 0;
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
      // The whole value must be a positive number that fits an int. "height=20px" or "height=0" is
      // passed over and the search goes on, while 900 is cut to 512.
      if (error == std::errc() && end == number.data() + number.size() && value > 0) {
        return std::min(value, MaxPictureSize);
      }
    }
  }
  return DefaultPictureSize;
}

// Gives the same number for the same text in every run, which keeps a user's picture colours
// stable. Changing either constant would recolour the pictures.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
  // of the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

LocalFacebook::LocalFacebook(const std::filesystem::path& dataDir, std::string userId, std::string userName,
                             MainThread& mainThread, Log& log)
    : _userId(std::move(userId)),
      _userName(std::move(userName)),
      _mainThread(mainThread),
      _log(log),
      _lines(dataDir / JsonLinesAnalyticsSink::FileName, log),
      _random(std::random_device{}()) {
  // The identity file may replace the user id, so it has to be read before RestoreSession compares
  // that id with the stored one.
  LoadIdentityFile(dataDir / IdentityFileName);
  _sessionFile = dataDir / SessionFileName;
  RestoreSession();
}

// Makes "local-" and 16 zero-padded hex digits, 22 characters in all, which fits the buffer.
// Tokens are not stored, so a restored session gets a new one.
std::string LocalFacebook::NewToken() {
  char token[40];
  std::snprintf(token, sizeof token, "local-%016" PRIx64, static_cast<std::uint64_t>(_random()));
  return token;
}

void LocalFacebook::RestoreSession() {
  std::error_code ec;
  // Without a configured user there is nothing to restore; checking this first also keeps an empty
  // session file from matching an empty id.
  if (_userId.empty() || !std::filesystem::exists(_sessionFile, ec)) return;
  std::ifstream in(_sessionFile);
  std::string id;
  // Reading a line drops the newline that sign-in writes after the id, so the comparison is exact.
  std::getline(in, id);
  // A session of another identity (the settings changed) does not carry over.
  if (id != _userId) return;
  _loggedIn = true;
  _accessToken = NewToken();
}

// Takes the file as a whole or not at all: values are checked and friends gathered in a local
// list, and members change only after the last check. A refusal therefore leaves the configured
// identity untouched.
void LocalFacebook::LoadIdentityFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which then fails the
  // object check below.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  auto refuse = [&](const std::string& why) {
    _log.Warning("facebook: " + file.string() + ": " + why + "; using the configured identity");
  };
  if (!in || !json.is_object()) return refuse("not a JSON object");
  // Each key is tested with contains before it is read, because indexing a const JSON object with
  // a missing key is undefined.
  if (!json.contains("userId") || !json["userId"].is_string() || json["userId"].get<std::string>().empty()) {
    return refuse("\"userId\" must be a non-empty string");
  }
  std::vector<FacebookFriend> friends;
  if (json.contains("friends")) {
    if (!json["friends"].is_array()) return refuse("\"friends\" must be a list");
    for (const auto& entry : json["friends"]) {
      if (!entry.is_object() || !entry.contains("facebookId") || !entry["facebookId"].is_string()) {
        return refuse("every friend needs a \"facebookId\" string");
      }
      FacebookFriend f;
      f.FacebookId = entry["facebookId"].get<std::string>();
      if (entry.contains("userId") && entry["userId"].is_string()) f.UserId = entry["userId"].get<std::string>();
      // Only "facebookId" is required of a friend. An entry of just {"facebookId": "1002"} gets
      // the nickname "1002", and a field of the wrong type is treated as if it were absent.
      f.Nickname = entry.contains("nickname") && entry["nickname"].is_string() ? entry["nickname"].get<std::string>()
                                                                               : f.FacebookId;
      if (entry.contains("trophy") && entry["trophy"].is_number_integer()) f.Trophy = entry["trophy"].get<int>();
      friends.push_back(std::move(f));
    }
  }
  _userId = json["userId"].get<std::string>();
  // A file without a "name" string keeps the configured name, but one without "friends" leaves the
  // list empty.
  if (json.contains("name") && json["name"].is_string()) _userName = json["name"].get<std::string>();
  _friends = std::move(friends);
}

// The single way out for results. The callback is moved into the queue, so whatever it captured
// must still be valid when the main thread gets to it.
void LocalFacebook::Deliver(std::function<void()> callback) {
  _mainThread.Post(std::move(callback));
}

nlohmann::ordered_json LocalFacebook::Entry(const char* type) const {
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  // The sink tag tells these lines from those of other writers to the same file.
  entry["sink"] = SinkName;
  entry["type"] = type;
  return entry;
}

void LocalFacebook::Initialize(std::function<void(bool initialized)> onComplete) {
  _initialized = true;
  if (onComplete) Deliver([onComplete = std::move(onComplete)]() { onComplete(true); });
}

void LocalFacebook::ActivateApp() { _lines.Append(Entry("activate_app")); }

void LocalFacebook::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const FacebookLoginResult&)> onResult) {
  FacebookLoginResult result;
  if (_userId.empty()) {
    result.Error = "no local identity configured";
    _log.Warning("facebook: sign-in refused, " + result.Error);
  } else {
    _accessToken = NewToken();
    _loggedIn = true;
    std::string error;
    // Failing to store the session does not fail the sign-in; the user stays logged in for this
    // run and only a warning is logged.
    if (!AtomicFileWriter::Write(_sessionFile, _userId + "\n", error)) {
      _log.Warning("facebook: the sign-in is not kept for the next run: " + error);
    }
    result.LoggedIn = true;
    result.AccessToken = _accessToken;
    result.UserId = _userId;
  }
  auto entry = Entry("login");
  entry["permissions"] = permissions;
  // The result is read for the log here, before it is moved into the callback below.
  entry["success"] = result.LoggedIn;
  _lines.Append(entry);
  if (onResult) Deliver([onResult = std::move(onResult), result = std::move(result)]() { onResult(result); });
}

void LocalFacebook::LogOut() {
  _loggedIn = false;
  _accessToken.clear();
  std::error_code ec;
  // Removing a file that does not exist is not an error, so signing out twice gives no warning.
  std::filesystem::remove(_sessionFile, ec);
  if (ec) _log.Warning("facebook: could not forget the sign-in: " + ec.message());
  _lines.Append(Entry("logout"));
}

void LocalFacebook::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                const AnalyticsParameters& parameters) {
  auto entry = Entry("event");
  entry["event"] = name;
  // The key is left out when there is no value, so a logged 0 means that 0 was passed.
  if (valueToSum) entry["valueToSum"] = *valueToSum;
  entry["params"] = JsonLinesAnalyticsSink::ToJson(parameters);
  _lines.Append(entry);
}

FacebookPictureResult LocalFacebook::DrawPicture(const std::string& userId, int size) {
  FacebookPictureResult picture;
  // Keeps the buffer between one pixel and 512 x 512 x 4 = 1048576 bytes, whatever size the caller
  // passes.
  size = std::clamp(size, 1, MaxPictureSize);
  picture.Width = size;
  picture.Height = size;
  picture.Pixels.resize(static_cast<std::size_t>(size) * size * 4);
  const std::uint64_t hash = Fnv1a(userId);
  // Each channel takes seven bits from a different byte of the hash and lands in 64 to 191,
  // leaving room for the disc to be lighter.
  const std::uint8_t r = static_cast<std::uint8_t>(64 + (hash & 0x7f));
  const std::uint8_t g = static_cast<std::uint8_t>(64 + ((hash >> 8) & 0x7f));
  const std::uint8_t b = static_cast<std::uint8_t>(64 + ((hash >> 16) & 0x7f));
  // A lighter disc on the user's colour, like a default avatar.
  const float centre = (size - 1) * 0.5f;
  const float radius = size * 0.3f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x - centre;
      const float dy = y - centre;
      const bool inside = dx * dx + dy * dy <= radius * radius;
      std::uint8_t* p = &picture.Pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      // Halfway to white: a channel of 64 becomes 159 inside the disc, and 191 becomes 223.
      p[0] = inside ? static_cast<std::uint8_t>((r + 255) / 2) : r;
      p[1] = inside ? static_cast<std::uint8_t>((g + 255) / 2) : g;
      p[2] = inside ? static_cast<std::uint8_t>((b + 255) / 2) : b;
      p[3] = 255;
    }
  }
  return picture;
}

void LocalFacebook::RequestPicture(std::string_view graphPath,
                                   std::function<void(const FacebookPictureResult&)> onResult) {
  FacebookPictureResult result;
  if (!_loggedIn) {
    result.Error = "not logged in";
  } else {
    // "me/picture?..." is the player's own; "<id>/picture?..." a friend's.
    const std::string_view owner = graphPath.substr(0, graphPath.find('/'));
    result = DrawPicture(owner == "me" ? _userId : std::string(owner), PictureSize(graphPath));
  }
  if (onResult) Deliver([onResult = std::move(onResult), result = std::move(result)]() { onResult(result); });
}

void LocalFacebook::RequestFriends(
    std::function<void(const std::vector<FacebookFriend>&, const std::string&)> onResult) {
  std::vector<FacebookFriend> friends;
  std::string error;
  if (_loggedIn) {
    // The callback receives a copy of the list as it was at the time of the request, with an empty
    // error.
    friends = _friends;
  } else {
    error = "not logged in";
  }
  if (onResult) {
    Deliver([onResult = std::move(onResult), friends = std::move(friends), error = std::move(error)]() {
      onResult(friends, error);
    });
  }
}

void LocalFacebook::SendAppInvite(std::string_view message, std::function<void(const std::string&)> onResult) {
  auto entry = Entry("app_invite");
  entry["message"] = message;
  std::string answer;
  if (!_loggedIn) {
    entry["success"] = false;
    answer = R"({"error":"not logged in"})";
  } else {
    entry["success"] = true;
    nlohmann::ordered_json raw = nlohmann::ordered_json::object();
    // The count goes up only for invitations sent while logged in and starts again each run, so
    // the first one is "local-invite-1".
    raw["request"] = "local-invite-" + std::to_string(++_inviteCount);
    raw["to"] = nlohmann::ordered_json::array();
    answer = JsonLinesLog::Dump(raw);
  }
  _lines.Append(entry);
  if (onResult) Deliver([onResult = std::move(onResult), answer = std::move(answer)]() { onResult(answer); });
}

}  // namespace orvane::platform::desktop

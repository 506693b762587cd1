/*
 * Builds, signs and sends the game's backend messages and brings each answer back to its callback.
 * A request method stores the callback in the slot of its kind, has a Build method fill the record
 * and passes the signed result to Send together with the member function that will handle the
 * answer. That handler decodes the body, for purchases and account links also checks its
 * signature, and then calls the slot. The support ticket takes a separate path: an unsigned post
 * that a coroutine waits for.
 */
#include "backend/NetworkController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/BackendAnswer.h"
#include "backend/BuyCarRequestDTO.h"
#include "backend/FbConnectRequestDTO.h"
#include "backend/LevelEndRequestDTO.h"
#include "backend/LevelRewardedRequestDTO.h"
#include "backend/LevelStartRequestDTO.h"
#include "backend/SupportDTO.h"
#include "backend/SyncResponseDTO.h"
#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/IConnectivity.h"
#include "platform/io/HttpClient.h"
#include "platform/io/Json.h"
#include "platform/io/Settings.h"
#include "profile/ConfigController.h"
#include "profile/HashStringHelper.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"

namespace orvane {

using platform::HttpRequest;
using platform::HttpResult;
using platform::Json;

// The user and analytics controllers are looked up again later if they are still null after this,
// but the configuration controller is taken only here. Without a hub at this moment, requests keep
// the default time-outs.
void NetworkController::Init() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _userController = hub->UserController;
    _analyticsController = hub->AnalyticsController;
    _configController = hub->ConfigController;
  }
  // With the service already held, a repeated call adds no second subscription.
  if (_connectivity == nullptr) {
    _connectivity = runtime().Find<platform::IConnectivity>();
    if (_connectivity != nullptr) {
      _connectivity->StartMonitoring();
      _connectivityToken = _connectivity->OnConnectivityChanged().Add([this](bool connected) {
        OnConnectivityChanged(connected);
      });
    } else {
      runtime().log().Warning("NetworkController: no connectivity service; the game reports itself offline");
    }
  }
}

void NetworkController::OnDestroy() {
  // The subscribed lambda captures a raw this, so it has to be removed before the component is
  // gone.
  if (_connectivity != nullptr) _connectivity->OnConnectivityChanged().Remove(_connectivityToken);
  _connectivity = nullptr;
}

// The state is read when asked; nothing has to happen when it moves.
void NetworkController::OnConnectivityChanged(bool) {}

// Looks the service up on demand if none is held, and reports offline when there is none.
bool NetworkController::IsNetworkConnected() {
  if (_connectivity == nullptr) _connectivity = runtime().Find<platform::IConnectivity>();
  return _connectivity != nullptr && _connectivity->IsNetworkConnected();
}

// Picks up the controller once the hub exists, even if it did not during Init. The result can
// still be null, so callers check it.
UserController* NetworkController::Users() {
  if (_userController == nullptr && ControllerManager::Instance != nullptr) {
    _userController = ControllerManager::Instance->UserController;
  }
  return _userController;
}

std::string NetworkController::CurrentUserId() {
  UserController* users = Users();
  return users != nullptr ? users->GetUserId() : std::string();
}

// The line is dropped silently when no analytics controller is reachable, so callers need no check
// of their own.
void NetworkController::CrashLog(const char* line) {
  if (_analyticsController == nullptr && ControllerManager::Instance != nullptr) {
    _analyticsController = ControllerManager::Instance->AnalyticsController;
  }
  if (_analyticsController != nullptr) _analyticsController->SendCrashReportLog(line);
}

// A transport registered as such (a scripted one in tests) wins; else the libcurl client.
platform::HttpTransport& NetworkController::Http() {
  if (auto* transport = runtime().Find<platform::HttpTransport>()) return *transport;
  return runtime().Get<platform::HttpClient>();
}

// The key is the salt followed by the id, in that order; ReadCheckedAnswer composes the key for
// signed answers the same way. The data has to be the exact body text, as one different byte gives
// another hash.
void NetworkController::AddHashToRequest(HttpRequest& request, const std::string& data, const std::string& salt) {
  request.Headers.Set(HashHeader, HashStringHelper::GetSha256Hash(data, salt + CurrentUserId()));
}

void NetworkController::AddSoftHashToRequest(HttpRequest& request, const std::string& data, const std::string& salt) {
  request.Headers.Set(HashHeader, HashStringHelper::GetSha256Hash(data, salt));
}

// Returns an empty string when the setting is missing or refused. The endpoint getters still
// append their path to it, so BuyCarUrl then yields just "buy-car", an address without a host.
std::string NetworkController::ServerUrl() const {
  std::string url;
  if (const auto* settings = runtime().Find<platform::Settings>()) url = settings->GetString(ServerUrlSetting);
  // Also covers a runtime without settings, where url was never assigned. Returning here keeps
  // url.back() below valid, as it must not be called on an empty string.
  if (url.empty()) {
    runtime().log().Error("NetworkController: the ServerUrl setting is missing; backend requests will fail");
    return url;
  }
  // Signed requests and the player's token must not travel in clear text.
  if (!platform::HttpClient::IsSecureOrLoopbackUrl(url)) {
    runtime().log().Error("NetworkController: the ServerUrl setting is not an https address; backend requests will fail");
    return {};
  }
  // The endpoint paths are appended directly.
  if (url.back() != '/') url += '/';
  return url;
}

std::string NetworkController::BackendRoot(std::string_view serverUrl) {
  std::size_t hostStart = serverUrl.find("://");
  hostStart = hostStart == std::string_view::npos ? 0 : hostStart + 3;
  std::size_t pathStart = serverUrl.find('/', hostStart);
  if (pathStart == std::string_view::npos) return std::string(serverUrl) + "/";
  return std::string(serverUrl.substr(0, pathStart + 1));
}

std::string NetworkController::SupportTicketUrl() const {
  std::string server = ServerUrl();
  // BackendRoot would turn an empty address into "/", so the failure is passed on before that
  // call.
  if (server.empty()) return server;
  return BackendRoot(server) + SupportTicketPath;
}

// Steps 3 to 9 of every signed message. The record gets its salt here, and the signature is
// made over exactly the text that becomes the body.
template <class Record>
HttpRequest NetworkController::BuildSignedRequest(const std::string& url, Signature signature, Record record) {
  HttpRequest request;
  request.Method = "POST";
  request.Url = url;
  // Read anew for each request, so a changed configuration applies from the next one on.
  request.ConnectTimeoutSeconds =
      _configController != nullptr ? _configController->ConnectionTimeout() : DefaultConnectionTimeout;
  request.TimeoutSeconds = _configController != nullptr ? _configController->Timeout() : DefaultTimeout;
  request.Headers.Set(ContentTypeHeader, JsonContentType);
  // The limit is 1 << 20 = 1,048,576 bytes; DecodeBackendAnswer tests the body against the same
  // constant.
  request.MaxResponseBytes = MaxAnswerBytes;

  // The salt goes into the record before serializing, so the body carries the value the receiver
  // needs to recompute the hash. Setting it after ToJson would leave the two out of step.
  const std::string salt = HashStringHelper::GetSalt();
  record.salt = salt;
  std::string body = Json::ToJson(record);
  if (signature == Signature::PlayerBound) {
    AddHashToRequest(request, body, salt);
  } else {
    AddSoftHashToRequest(request, body, salt);
  }
  // Moved only after signing, since the hash calls above still read body.
  request.Body = std::move(body);
  return request;
}

// The handler is a pointer to member, so this one lambda serves all signed messages. The slot of
// that kind must be filled before the call, because the handler reads it when the answer arrives.
void NetworkController::Send(HttpRequest request, Handler handler) {
  Http().Send(std::move(request), [self = RefAs<NetworkController>(), handler](const HttpRequest&,
                                                                                const HttpResult& result) {
    // A hub torn down by a restart takes its pending answers with it.
    if (NetworkController* controller = self.Get()) (controller->*handler)(result);
  });
}

template <class Response>
std::optional<Response> NetworkController::DecodeAnswer(const HttpResult& result) {
  // Fails on a missing response, a status other than 200, a body over the limit or text that does
  // not decode. A 404, for example, is logged as "answer status 404".
  platform::IoResult<Response> decoded = DecodeBackendAnswer<Response>(result);
  if (!decoded.ok()) {
    // A transport failure is the client's to report; a server answer we cannot use is ours.
    if (result.Response) {
      runtime().log().Warning("NetworkController: unusable answer: " + decoded.error);
    } else {
      runtime().log().Debug("NetworkController: no answer: " + decoded.error);
    }
    return std::nullopt;
  }
  return std::move(decoded.value);
}

// A default-constructed Response stands for failure, so an answer type used here or in
// ReadCheckedAnswer must default its success to false.
template <class Response>
Response NetworkController::ReadAnswer(const HttpResult& result) {
  // An empty or broken body counts as no answer; the callers' flows expect a record.
  return DecodeAnswer<Response>(result).value_or(Response{});
}

template <class Response>
Response NetworkController::ReadCheckedAnswer(const HttpResult& result) {
  std::optional<Response> decoded = DecodeAnswer<Response>(result);
  // Past this point result.Response is set, because decoding fails without it; the header lookup
  // below relies on that.
  if (!decoded) return Response{};
  Response record = std::move(*decoded);
  // Signed answers carry the salt their signature was made with; a record without one does not
  // build here.
  std::optional<std::string> hash = result.Response->Headers.Get(HashHeader);
  // A missing header counts as a mismatch. The hash is checked over the body as received, since
  // serializing the record again could give different text. The id is the one current when the
  // answer arrives, not the one the request was signed with.
  if (!hash || !HashStringHelper::VerifySha256Hash(result.Response->Body, record.salt + CurrentUserId(), *hash)) {
    runtime().log().Warning("NetworkController: answer signature does not match; treated as failed");
    // Only success is cleared. The other fields keep what was decoded, so a callback has to test
    // success before it uses them.
    record.success = false;
  }
  return record;
}

// ---- level telemetry -------------------------------------------------------------------------

HttpRequest NetworkController::BuildLevelStartRequest(int level, int appVersion) {
  LevelStartRequestDTO record;
  record.levelId = level;
  record.appVersion = appVersion;
  // The id travels as a field of the body here, as the Plain signature does not mix it into the
  // key.
  record.userId = CurrentUserId();
  return BuildSignedRequest(LevelStartUrl(), Signature::Plain, std::move(record));
}

HttpRequest NetworkController::BuildLevelEndRequest(int level, int appVersion, bool win) {
  LevelEndRequestDTO record;
  record.levelId = level;
  record.appVersion = appVersion;
  record.win = win;
  record.userId = CurrentUserId();
  return BuildSignedRequest(LevelEndUrl(), Signature::Plain, std::move(record));
}

HttpRequest NetworkController::BuildLevelRewardedRequest(int level, int appVersion) {
  LevelRewardedRequestDTO record;
  record.levelId = level;
  record.appVersion = appVersion;
  // Neither the record nor the key of the Plain signature names the player.
  return BuildSignedRequest(LevelRewardedUrl(), Signature::Plain, std::move(record));
}

void NetworkController::LevelStartRequest(int level, int appVersion, AnalyticsCallback callback) {
  // The slot is not cleared by an answer. With two level starts in flight, both answers go to the
  // later callback.
  _onLevelStartComplete = std::move(callback);
  Send(BuildLevelStartRequest(level, appVersion), &NetworkController::OnLevelStartResponse);
}

void NetworkController::LevelEndRequest(int level, int appVersion, bool win, AnalyticsCallback callback) {
  _onLevelEndComplete = std::move(callback);
  Send(BuildLevelEndRequest(level, appVersion, win), &NetworkController::OnLevelEndResponse);
}

void NetworkController::LevelRewardedRequest(int level, int appVersion, AnalyticsCallback callback) {
  _onLevelRewardedComplete = std::move(callback);
  Send(BuildLevelRewardedRequest(level, appVersion), &NetworkController::OnLevelRewardedResponse);
}

// Slots are copied before the call: a callback may send the next request of its kind.
void NetworkController::OnLevelStartResponse(const HttpResult& result) {
  AnalyticsCallback callback = _onLevelStartComplete;
  AnalyticsResponseDTO record = ReadAnswer<AnalyticsResponseDTO>(result);
  // The callback parameter defaults to an empty function, and calling an empty std::function
  // throws.
  if (callback) callback(record);
}

void NetworkController::OnLevelEndResponse(const HttpResult& result) {
  AnalyticsCallback callback = _onLevelEndComplete;
  AnalyticsResponseDTO record = ReadAnswer<AnalyticsResponseDTO>(result);
  if (callback) callback(record);
}

void NetworkController::OnLevelRewardedResponse(const HttpResult& result) {
  AnalyticsCallback callback = _onLevelRewardedComplete;
  AnalyticsResponseDTO record = ReadAnswer<AnalyticsResponseDTO>(result);
  if (callback) callback(record);
}

// ---- transactions ----------------------------------------------------------------------------

HttpRequest NetworkController::BuildBuyCarRequest(int carID) {
  BuyCarRequestDTO record;
  UserController* users = Users();
  record.jwt = users != nullptr ? users->GetUserToken() : std::string();
  record.carId = carID;
  // The record has no field for the user id; PlayerBound brings it in through the signature key.
  return BuildSignedRequest(BuyCarUrl(), Signature::PlayerBound, std::move(record));
}

HttpRequest NetworkController::BuildFbConnectRequest(const std::string& fbId, const std::string& accessToken) {
  FbConnectRequestDTO record;
  UserController* users = Users();
  record.jwt = users != nullptr ? users->GetUserToken() : std::string();
  record.fbId = fbId;
  record.accessToken = accessToken;
  return BuildSignedRequest(FbConnectUrl(), Signature::PlayerBound, std::move(record));
}

void NetworkController::BuyCarRequest(int carID, BuyCarCallback callback) {
  // A crash line on the request and another on the answer show how far the purchase came.
  CrashLog("BuyCarRequest");
  _onBuyCarComplete = std::move(callback);
  Send(BuildBuyCarRequest(carID), &NetworkController::OnBuyCarResponse);
}

void NetworkController::OnBuyCarResponse(const HttpResult& result) {
  CrashLog("BuyCarResponse");
  BuyCarCallback callback = _onBuyCarComplete;
  // Without a usable answer the record holds its defaults: success false, status NOT_ENOUGH_GOLD
  // and gold 0. That status and gold then say nothing about the player's account.
  BuyCarResponseDTO record = ReadCheckedAnswer<BuyCarResponseDTO>(result);
  if (callback) callback(record);
}

void NetworkController::FbConnectRequest(const std::string& fbId, const std::string& accessToken,
                                         FbConnectCallback callback) {
  CrashLog("FbConnect");
  _onFbConnectComplete = std::move(callback);
  Send(BuildFbConnectRequest(fbId, accessToken), &NetworkController::OnFbConnectResponse);
}

void NetworkController::OnFbConnectResponse(const HttpResult& result) {
  CrashLog("FbConnectResponse");
  FbConnectCallback callback = _onFbConnectComplete;
  FbConnectResponseDTO record = ReadCheckedAnswer<FbConnectResponseDTO>(result);
  if (callback) callback(record);
}

// ---- support ticket --------------------------------------------------------------------------

void NetworkController::SendSupport(const std::string& email, const std::string& content) {
  runtime().log().Debug("Sending Support Request");
  CrashLog("SendSupport");
  SupportDTO record;
  record.email = email;
  record.content = content;
  // The completion captures the log instead of this, so it never touches the controller; the log
  // has to outlive the request.
  platform::Log* log = &runtime().log();
  StartRoutine(PostPlainRequest(SupportTicketUrl(), Json::ToJson(record), [log](bool success, const std::string& data) {
    if (success) {
      log->Debug("Success Support Request: " + data);
    } else {
      log->Debug("Error Support Request: " + data);
    }
  }));
}

// The url and body are taken by value because the coroutine frame outlives the caller's
// temporaries; references would dangle after the first suspension.
platform::Routine NetworkController::PostPlainRequest(std::string url, std::string body, SyncCallback completion) {
  platform::HttpHeaders headers;
  headers.Set(ContentTypeHeader, PlainJsonContentType);
  auto posted = Http().PostWebRequest(url, std::move(body), headers);
  if (!posted.ok()) {
    runtime().log().Debug("NetworkController: support request not sent: " + posted.error);
    // A post that cannot be started ends with the log line above, and completion is not called.
    co_return;
  }
  std::shared_ptr<platform::HttpWebRequest> request = std::move(posted.value);
  // The frame keeps the request alive; the wait sees it through a plain pointer (GCC 12 copies
  // a co_await operand's callable bitwise, which a capture that owns memory does not survive).
  const platform::HttpWebRequest* pending = request.get();
  co_await platform::WaitUntil{[pending] { return pending->IsDone(); }};
  if (!request->Error().empty()) {
    if (completion) completion(false, request->Error());
    co_return;
  }
  SyncResponseDTO answer = Json::FromJson<SyncResponseDTO>(request->Text()).value;
  // This success is the backend's own verdict read from the body, so a post that went through can
  // still be reported as failed.
  if (completion) completion(answer.success, answer.data);
}

}  // namespace orvane

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend/AnalyticsResponseDTO.h"
#include "backend/BackendAnswer.h"
#include "backend/BuyCarResponseDTO.h"
#include "backend/FbConnectResponseDTO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/io/HttpRequest.h"

namespace orvane {

namespace platform {
class HttpTransport;
class IConnectivity;
struct HttpResult;
}  // namespace platform

class AnalyticsController;
class ConfigController;
class UserController;

// The game's client of its own backend. Every message is one signed JSON POST answered by one
// JSON body; answers come back on the main thread through one completion slot per kind, which
// the next request of that kind overwrites. Failures reach the callbacks as records whose
// success is false; nothing here throws or retries.
class NetworkController : public platform::Component {
 public:
  using AnalyticsCallback = std::function<void(const AnalyticsResponseDTO&)>;
  using BuyCarCallback = std::function<void(const BuyCarResponseDTO&)>;
  using FbConnectCallback = std::function<void(const FbConnectResponseDTO&)>;
  // (success, data of the answer or the transport's error text)
  using SyncCallback = std::function<void(bool, const std::string&)>;

  static constexpr const char* ServerUrlSetting = "ServerUrl";
  static constexpr const char* HashHeader = "hash";
  static constexpr const char* ContentTypeHeader = "Content-Type";
  static constexpr const char* JsonContentType = "application/json; charset=UTF-8";
  static constexpr const char* PlainJsonContentType = "application/json";
  static constexpr const char* LevelStartPath = "level-start";
  static constexpr const char* LevelEndPath = "level-end";
  static constexpr const char* LevelRewardedPath = "level-rewarded";
  static constexpr const char* BuyCarPath = "buy-car";
  static constexpr const char* FbConnectPath = "fb-connect";
  // Relative to the backend root, not to ServerUrl.
  static constexpr const char* SupportTicketPath = "base/support-ticket";
  // Used until the configuration controller is reachable.
  static constexpr int DefaultTimeout = 15;
  // Backend answers are small records; anything beyond this is refused unread.
  static constexpr std::size_t MaxAnswerBytes = MaxBackendAnswerBytes;
  static constexpr int DefaultConnectionTimeout = 10;

  // Takes the user, analytics and configuration controllers from the hub and starts the
  // connectivity monitor. Called once by the boot.
  void Init();
  void OnDestroy() override;

  // The device's connectivity state as last reported; no request checks it.
  bool IsNetworkConnected();

  // "hash" := signature over data with salt + the player's current id.
  void AddHashToRequest(platform::HttpRequest& request, const std::string& data, const std::string& salt);
  // "hash" := signature over data with salt alone.
  void AddSoftHashToRequest(platform::HttpRequest& request, const std::string& data, const std::string& salt);

  // The "ServerUrl" setting (the backend base, ending in "/"); the endpoint addresses are built
  // from it each time they are asked for.
  std::string ServerUrl() const;
  std::string LevelStartUrl() const { return ServerUrl() + LevelStartPath; }
  std::string LevelEndUrl() const { return ServerUrl() + LevelEndPath; }
  std::string LevelRewardedUrl() const { return ServerUrl() + LevelRewardedPath; }
  std::string BuyCarUrl() const { return ServerUrl() + BuyCarPath; }
  std::string FbConnectUrl() const { return ServerUrl() + FbConnectPath; }
  // The backend root (scheme, host and one "/") followed by "base/support-ticket".
  std::string SupportTicketUrl() const;
  // "https://host:port/any/path/" -> "https://host:port/".
  static std::string BackendRoot(std::string_view serverUrl);

  // Level telemetry: plain signature, answer unchecked; the game passes no callback.
  void LevelStartRequest(int level, int appVersion, AnalyticsCallback callback = {});
  void LevelEndRequest(int level, int appVersion, bool win, AnalyticsCallback callback = {});
  void LevelRewardedRequest(int level, int appVersion, AnalyticsCallback callback = {});
  // Transactions: player-bound signature, signed answers.
  void BuyCarRequest(int carID, BuyCarCallback callback);
  void FbConnectRequest(const std::string& fbId, const std::string& accessToken, FbConnectCallback callback);
  // Support ticket over the plain transport; the outcome reaches only the debug log.
  void SendSupport(const std::string& email, const std::string& content);

  // The signed request each operation sends, built with a fresh salt and the current time-outs
  // (no crash line, no slot, nothing sent): for tools and measurements.
  platform::HttpRequest BuildLevelStartRequest(int level, int appVersion);
  platform::HttpRequest BuildLevelEndRequest(int level, int appVersion, bool win);
  platform::HttpRequest BuildLevelRewardedRequest(int level, int appVersion);
  platform::HttpRequest BuildBuyCarRequest(int carID);
  platform::HttpRequest BuildFbConnectRequest(const std::string& fbId, const std::string& accessToken);

 private:
  using Handler = void (NetworkController::*)(const platform::HttpResult&);
  enum class Signature { Plain, PlayerBound };

  template <class Record>
  platform::HttpRequest BuildSignedRequest(const std::string& url, Signature signature, Record record);
  void Send(platform::HttpRequest request, Handler handler);
  // The answer record decoded from a 200 answer within MaxAnswerBytes, else a new one.
  template <class Response>
  std::optional<Response> DecodeAnswer(const platform::HttpResult& result);
  template <class Response>
  Response ReadAnswer(const platform::HttpResult& result);
  // The same for signed answers; success is false unless the signature matches.
  template <class Response>
  Response ReadCheckedAnswer(const platform::HttpResult& result);
  platform::Routine PostPlainRequest(std::string url, std::string body, SyncCallback completion);

  void OnLevelStartResponse(const platform::HttpResult& result);
  void OnLevelEndResponse(const platform::HttpResult& result);
  void OnLevelRewardedResponse(const platform::HttpResult& result);
  void OnBuyCarResponse(const platform::HttpResult& result);
  void OnFbConnectResponse(const platform::HttpResult& result);
  void OnConnectivityChanged(bool connected);

  void CrashLog(const char* line);
  UserController* Users();
  std::string CurrentUserId();
  platform::HttpTransport& Http();

  AnalyticsCallback _onLevelStartComplete;
  AnalyticsCallback _onLevelEndComplete;
  AnalyticsCallback _onLevelRewardedComplete;
  BuyCarCallback _onBuyCarComplete;
  FbConnectCallback _onFbConnectComplete;

  UserController* _userController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  ConfigController* _configController = nullptr;
  platform::IConnectivity* _connectivity = nullptr;
  platform::Event<bool>::Token _connectivityToken = 0;
};

}  // namespace orvane

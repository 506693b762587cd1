#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendTestWorld.h"
#include "backend/BuyCarResponseDTO.h"
#include "backend/FbConnectResponseDTO.h"
#include "platform/io/HttpClient.h"
#include "server/ServerTestSupport.h"

namespace orvane::servertest {
namespace {

using backendtest::BackendTestWorld;

// Rows as "a|b|NULL" lines, sorted, so tables compare without an ORDER BY both stores share.
std::vector<std::string> Lines(const server::SqlRows& rows) {
  std::vector<std::string> lines;
  for (const server::SqlRow& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += '|';
      line += row[i].value_or("NULL");
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each test runs against SQLite and, when a server is reachable, PostgreSQL.
class ServerEndToEndTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      _postgres = std::make_unique<PostgresTestDatabase>();
      if (!_postgres->Available()) GTEST_SKIP() << "PostgreSQL store not tested: " << _postgres->WhyUnavailable();
    }
    _world = std::make_unique<ServerWorld>(_postgres ? _postgres->Url() : std::string());
    ASSERT_EQ(_world->Server().StartError(), "");
  }
  void TearDown() override {
    if (!_world) return;
    // A clean SIGTERM stop: requests finished, exit status 0.
    EXPECT_EQ(_world->Server().Stop(), 0) << _world->Server().LogText();
  }

  ServerWorld& World() { return *_world; }

  // The player has raced from this address, so its signed messages can be placed.
  static void Race(BackendTestWorld& game, int level = 1) {
    game.Network().LevelStartRequest(level, 4);
    ASSERT_TRUE(game.Settle());
  }

  static std::vector<BuyCarResponseDTO> Buy(BackendTestWorld& game, int carId) {
    std::vector<BuyCarResponseDTO> answers;
    game.Network().BuyCarRequest(carId, [&](const BuyCarResponseDTO& answer) { answers.push_back(answer); });
    EXPECT_TRUE(game.Settle());
    return answers;
  }

 private:
  std::unique_ptr<PostgresTestDatabase> _postgres;
  std::unique_ptr<ServerWorld> _world;
};

TEST_P(ServerEndToEndTest, RaceTelemetryIsStoredWithItsMembers) {
  auto game = World().Game("123456789012345");
  std::vector<bool> answers;
  auto collect = [&](const AnalyticsResponseDTO& answer) { answers.push_back(answer.success); };
  game->Network().LevelStartRequest(12, 4, collect);
  ASSERT_TRUE(game->Settle());
  game->Network().LevelEndRequest(12, 4, true, collect);
  ASSERT_TRUE(game->Settle());
  game->Network().LevelEndRequest(13, 4, false, collect);
  ASSERT_TRUE(game->Settle());
  game->Network().LevelRewardedRequest(13, 4, collect);
  ASSERT_TRUE(game->Settle());

  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Lines(World().Query("SELECT kind, player_id, level_id, app_version, win FROM level_events")),
            (std::vector<std::string>{"end|123456789012345|12|4|1", "end|123456789012345|13|4|0",
                                      "rewarded|NULL|13|4|NULL", "start|123456789012345|12|4|NULL"}));
  EXPECT_EQ(Lines(World().Query("SELECT id, gold FROM players")), (std::vector<std::string>{"123456789012345|NULL"}));
}

// The whole game, headless with its bot, as a player would run it against the server.
TEST_P(ServerEndToEndTest, ARaceOfTheRealGameReportsItsStartAndEnd) {
  backendtest::BackendTempDir gameDir;
  const auto finished =
      ServerProcess::RunProgram(std::filesystem::path(ORVANE_BINARY_DIR) / "orvane",
                                {"--headless", "--autoplay", "1", "--data-dir", gameDir.Path().string()},
                                {{"ORVANE_SERVERURL", World().Server().RootUrl() + "pelta/"},
                                 {"ORVANE_CAFILE", World().Server().CaFile().string()},
                                 {"ORVANE_HASHPREFIX", backendtest::HashPrefix}});
  ASSERT_EQ(finished.status, 0) << finished.output;
  ASSERT_NE(finished.output.find("race 1: level 1 won"), std::string::npos) << finished.output;
  ASSERT_TRUE(World().Server().WaitForLog("POST /pelta/level-end 200")) << World().Server().LogText();

  EXPECT_EQ(Lines(World().Query("SELECT kind, level_id, app_version, win FROM level_events")),
            (std::vector<std::string>{"end|1|4|1", "start|1|4|NULL"}));
  // Both carry the id the game drew for its player on first start.
  const auto players = Lines(World().Query("SELECT DISTINCT player_id FROM level_events"));
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].size(), 15u);
  EXPECT_EQ(Lines(World().Query("SELECT id FROM players")), players);
}

TEST_P(ServerEndToEndTest, PurchasesFollowTheLedger) {
  const std::string me = "310000000000001";
  auto game = World().Game(me);
  Race(*game);
  ASSERT_EQ(World().SetGold(me, 3000), 0);

  struct Step {
    const char* name;
    int carId;
    BuyCarStatus status;
    int gold;
  };
  const std::vector<Step> steps = {
      {"buys car 1 for 1000", 1, BuyCarStatus::SUCCESSFUL, 2000},
      {"car 1 again", 1, BuyCarStatus::ALREADY_BOUGHT, 2000},
      {"car 2 costs 2500", 2, BuyCarStatus::NOT_ENOUGH_GOLD, 2000},
      {"no such car", 99, BuyCarStatus::INVALID_ITEM, 2000},
      {"car 0 is everyone's", 0, BuyCarStatus::ALREADY_BOUGHT, 2000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    auto answers = Buy(*game, step.carId);
    ASSERT_EQ(answers.size(), 1u);
    // success true means the client verified the answer's signature.
    EXPECT_TRUE(answers[0].success);
    EXPECT_EQ(answers[0].status, step.status);
    EXPECT_EQ(answers[0].gold, step.gold);
  }
  EXPECT_EQ(Lines(World().Query("SELECT player_id, car_id, price FROM car_purchases")),
            (std::vector<std::string>{me + "|1|1000"}));
  EXPECT_EQ(Lines(World().Query("SELECT id, gold FROM players")), (std::vector<std::string>{me + "|2000"}));
  EXPECT_EQ(Lines(World().Query("SELECT change, balance FROM gold_ledger")),
            (std::vector<std::string>{"-1000|2000", "3000|3000"}));
}

TEST_P(ServerEndToEndTest, PurchaseWithoutKnownGoldOrFromAStrangerChangesNothing) {
  struct Case {
    const char* name;
    const char* userId;
    bool raced;
    const char* logged;
  };
  // Raced, but the server was never told its gold: answering would overwrite the game's gold.
  // Or never seen at all: no player the server could match the signature to.
  for (const Case& c : {Case{"gold unknown", "320000000000002", true, "POST /pelta/buy-car 409"},
                        Case{"stranger", "330000000000003", false, "POST /pelta/buy-car 401"}}) {
    SCOPED_TRACE(c.name);
    // One game at a time: the hub is a process-wide instance.
    auto game = World().Game(c.userId);
    if (c.raced) Race(*game);
    auto answers = Buy(*game, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_TRUE(World().Server().WaitForLog(c.logged)) << World().Server().LogText();
  }
  EXPECT_EQ(World().CountOf("car_purchases"), 0);
  EXPECT_EQ(World().CountOf("gold_ledger"), 0);
}

TEST_P(ServerEndToEndTest, AccountLinkAnswersTheOwnerSoTheGameCanSwitch) {
  const std::string first = "410000000000001";
  const std::string second = "420000000000002";
  std::vector<FbConnectResponseDTO> answers;
  auto collect = [&](const FbConnectResponseDTO& answer) { answers.push_back(answer); };
  std::string password;
  {
    auto owner = World().Game(first);
    Race(*owner);
    owner->Network().FbConnectRequest("fb-7001", "token-a", collect);
    ASSERT_TRUE(owner->Settle());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].success);
    EXPECT_EQ(answers[0].userId, first);
    password = answers[0].password;
    EXPECT_FALSE(password.empty());
  }

  // Another device signs in with the same identity: it is told whose it is.
  auto other = World().Game(second);
  Race(*other);
  answers.clear();
  other->Network().FbConnectRequest("fb-7001", "token-b", collect);
  ASSERT_TRUE(other->Settle());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_EQ(answers[0].userId, first);
  EXPECT_EQ(answers[0].password, password);
  EXPECT_EQ(answers[0].nickname, "");
  EXPECT_EQ(answers[0].trophy, 0);
  EXPECT_EQ(Lines(World().Query("SELECT fb_id, player_id FROM facebook_links")),
            (std::vector<std::string>{"fb-7001|" + first}));
  EXPECT_EQ(Lines(World().Query("SELECT id FROM players")), (std::vector<std::string>{first, second}));

  // The switch: that device now signs as the first player, and the server follows.
  other->User().ResetUserForFacebookLogin(first, password);
  ASSERT_EQ(World().SetGold(first, 1500), 0);
  auto bought = Buy(*other, 1);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_TRUE(bought[0].success);
  EXPECT_EQ(bought[0].status, BuyCarStatus::SUCCESSFUL);
  EXPECT_EQ(bought[0].gold, 500);
  EXPECT_EQ(Lines(World().Query("SELECT player_id, car_id FROM car_purchases")),
            (std::vector<std::string>{first + "|1"}));
}

TEST_P(ServerEndToEndTest, SupportTicketIsStored) {
  auto game = World().Game("510000000000001");
  game->Network().SendSupport("player@example.com", "The car flips on level 7");
  const auto answered = [&] {
    return std::any_of(game->LogLines.begin(), game->LogLines.end(),
                       [](const std::string& line) { return line.starts_with("Success Support Request: ticket "); });
  };
  ASSERT_TRUE(game->RunUntil(answered));
  EXPECT_EQ(Lines(World().Query("SELECT email, content, game_id FROM support_tickets")),
            (std::vector<std::string>{"player@example.com|The car flips on level 7|peltacup"}));
}

TEST_P(ServerEndToEndTest, RefusedRequestsChangeNothing) {
  const std::string me = "610000000000001";
  auto game = World().Game(me);
  platform::HttpClient& http = game->Http();
  auto send = [&](const platform::HttpRequest& request) {
    int status = 0;
    http.Send(request, [&](const platform::HttpRequest&, const platform::HttpResult& result) {
      status = result.Response ? result.Response->StatusCode : -1;
    });
    EXPECT_TRUE(game->Settle());
    return status;
  };
  // A request signed the way the client signs, over any body.
  auto signedRequest = [&](const std::string& body, const std::string& salt) {
    platform::HttpRequest request = game->Network().BuildLevelEndRequest(5, 4, true);
    request.Body = body;
    request.Headers.Set("hash", backendtest::Signature(salt, body));
    return request;
  };
  const std::string base = R"({"salt":"4242","levelId":5,"appVersion":4,"win":true,"userId":")" + me + "\"";
  std::string deep = "0";
  for (int i = 0; i < 40; ++i) deep = "[" + deep + "]";

  struct Case {
    const char* name;
    platform::HttpRequest request;
    int status;
  };
  platform::HttpRequest tampered = game->Network().BuildLevelEndRequest(5, 4, true);
  const std::size_t at = tampered.Body.find("\"levelId\":5");
  tampered.Body.replace(at, 11, "\"levelId\":9");
  platform::HttpRequest wrongPrefix = game->Network().BuildLevelEndRequest(5, 4, true);
  wrongPrefix.Headers.Set("hash", platform::Crypto::Sha256Hex("OtherPrefix" + std::string("1") + wrongPrefix.Body));
  platform::HttpRequest unsignedRequest = game->Network().BuildLevelEndRequest(5, 4, true);
  unsignedRequest.Headers.Remove("hash");
  const std::vector<Case> cases = {
      {"tampered body", tampered, 401},
      {"signature with another prefix", wrongPrefix, 401},
      {"no signature", unsignedRequest, 401},
      {"oversized body", signedRequest(base + R"(,"pad":")" + std::string(70 * 1024, 'x') + "\"}", "4242"), 413},
      {"deeply nested body", signedRequest(base + R"(,"pad":)" + deep + "}", "4242"), 400},
      {"salt that the game never makes",
       signedRequest(R"({"salt":"007","levelId":5,"appVersion":4,"win":true,"userId":")" + me + "\"}", "007"), 400},
      {"not JSON", signedRequest("{\"salt\":\"1\",", "1"), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send(c.request), c.status);
  }
  EXPECT_EQ(World().CountOf("level_events"), 0);
  EXPECT_EQ(World().CountOf("players"), 0);

  // The same signed request twice: the second is a replay.
  platform::HttpRequest genuine = game->Network().BuildLevelEndRequest(5, 4, true);
  EXPECT_EQ(send(genuine), 200);
  EXPECT_EQ(send(genuine), 409);
  // The client's check ignores letter case; so does ours.
  platform::HttpRequest shouting = game->Network().BuildLevelEndRequest(6, 4, true);
  std::string hash = *shouting.Headers.Get("hash");
  std::transform(hash.begin(), hash.end(), hash.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  shouting.Headers.Set("hash", hash);
  EXPECT_EQ(send(shouting), 200);
  EXPECT_EQ(World().CountOf("level_events"), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerEndToEndTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace orvane::servertest

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendTestWorld.h"
#include "backend/BuyCarResponseDTO.h"
#include "platform/io/Json.h"
#include "platform/io/Settings.h"
#include "server/ServerTestSupport.h"

namespace orvane::servertest {
namespace {

using backendtest::BackendTestWorld;

// The game's settings with its backend address pointed at one server or the other.
std::unique_ptr<platform::Settings> SettingsFor(const ServerProcess& server) {
  platform::Json::Value values = platform::Json::Value::object();
  values["HashPrefix"] = backendtest::HashPrefix;
  values["RecordSalt"] = backendtest::RecordSalt;
  values["ServerUrl"] = server.RootUrl() + "pelta/";
  values["CaFile"] = server.CaFile().string();
  auto settings = std::make_unique<platform::Settings>();
  settings->LoadText(platform::Json::Dump(values));
  return settings;
}

// Two stateless server processes over one PostgreSQL: one player's purchases, sent to both at
// once, are neither lost nor doubled.
TEST(ServerScalingTest, TwoProcessesOnOneDatabaseKeepOnePlayersLedger) {
  PostgresTestDatabase database;
  if (!database.Available()) GTEST_SKIP() << "two-process test needs PostgreSQL: " << database.WhyUnavailable();
  ServerWorld first(database.Url());
  ASSERT_EQ(first.Server().StartError(), "");
  // The second process shares the first one's folder: same certificate, same account key.
  ServerWorld second(database.Url(), first.DataDir());
  ASSERT_EQ(second.Server().StartError(), "");

  const std::string me = "710000000000001";
  auto game = first.Game(me);
  game->Network().LevelStartRequest(1, 4);
  ASSERT_TRUE(game->Settle());
  const int startingGold = 10000;
  ASSERT_EQ(first.SetGold(me, startingGold), 0);

  // Cars 1..4 cost 1000 + 2500 + 5000 + 5000 = 13500: not all of them fit in the gold.
  const std::map<int, int> prices = {{1, 1000}, {2, 2500}, {3, 5000}, {4, 5000}};
  std::vector<BuyCarResponseDTO> answers;
  auto collect = [&](const BuyCarResponseDTO& answer) { answers.push_back(answer); };
  const int rounds = 4;
  for (ServerProcess* server : {&first.Server(), &second.Server()}) {
    // Requests are built when sent, so the address can move between them.
    game->Runtime().Set<platform::Settings>(SettingsFor(*server));
    for (int round = 0; round < rounds; ++round) {
      for (const auto& [carId, price] : prices) game->Network().BuyCarRequest(carId, collect);
    }
  }
  ASSERT_TRUE(game->Settle(30.0));

  // The slot holds the last callback, which receives every answer once.
  ASSERT_EQ(answers.size(), 2u * rounds * prices.size());
  std::map<int, int> bought;
  int spent = 0;
  for (const BuyCarResponseDTO& answer : answers) {
    ASSERT_TRUE(answer.success);
    EXPECT_GE(answer.gold, 0);
  }
  auto rows = first.Query("SELECT car_id, price FROM car_purchases WHERE player_id = $1", {me});
  for (const auto& row : rows) {
    const int carId = std::stoi(row[0].value_or("-1"));
    ++bought[carId];
    spent += std::stoi(row[1].value_or("0"));
  }
  int successful = 0;
  for (const BuyCarResponseDTO& answer : answers) {
    if (answer.status == BuyCarStatus::SUCCESSFUL) ++successful;
  }
  EXPECT_EQ(successful, static_cast<int>(rows.size()));
  for (const auto& [carId, count] : bought) EXPECT_EQ(count, 1) << "car " << carId;
  EXPECT_LE(spent, startingGold);
  EXPECT_GE(spent, startingGold - 5000 + 1) << "a car that still fitted was refused";
  auto gold = first.Query("SELECT gold FROM players WHERE id = $1", {me});
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_EQ(gold[0][0].value_or(""), std::to_string(startingGold - spent));
  // Both processes served.
  EXPECT_TRUE(first.Server().WaitForLog("POST /pelta/buy-car 200"));
  EXPECT_TRUE(second.Server().WaitForLog("POST /pelta/buy-car 200"));
  // The game goes first, so no idle connection holds a process's shutdown.
  game.reset();
  EXPECT_EQ(second.Server().Stop(), 0);
  EXPECT_EQ(first.Server().Stop(), 0);
}

}  // namespace
}  // namespace orvane::servertest

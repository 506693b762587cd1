#include <gtest/gtest.h>

#include <string>

#include "backend/BackendTestWorld.h"

namespace orvane::backendtest {
namespace {

BackendTestWorld::Options Scripted() {
  BackendTestWorld::Options options = BackendTestWorld::ForUser("232323232323232");
  options.scriptedHttp = true;
  return options;
}

TEST(NetworkControllerScriptedTest, TimeoutsAreReadWhenEachRequestIsBuilt) {
  BackendTestWorld world(Scripted());
  world.Network().LevelEndRequest(1, 4, true);
  world.Remote().Deliver({{"Timeout", 30}, {"ConnectionTimeout", 5}});
  world.Network().BuyCarRequest(1, {});

  const auto& sent = world.ScriptedHttp().Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Method, "POST");
  EXPECT_EQ(sent[0].Url, world.Server().RootUrl() + "pelta/level-end");
  EXPECT_EQ(sent[0].TimeoutSeconds, 15);
  EXPECT_EQ(sent[0].ConnectTimeoutSeconds, 10);
  EXPECT_EQ(sent[1].Url, world.Server().RootUrl() + "pelta/buy-car");
  EXPECT_EQ(sent[1].TimeoutSeconds, 30);
  EXPECT_EQ(sent[1].ConnectTimeoutSeconds, 5);
}

TEST(NetworkControllerScriptedTest, AnswerForAHubThatIsGoneIsDropped) {
  BackendTestWorld world(Scripted());
  int calls = 0;
  world.Network().BuyCarRequest(3, [&](const BuyCarResponseDTO&) { ++calls; });
  world.Runtime().Destroy(&world.Hub().gameObject());
  world.Runtime().Frame(1.0 / 60.0);
  EXPECT_TRUE(world.ScriptedHttp().Respond(200, R"({"salt":"1","success":true,"status":1,"gold":3})"));
  EXPECT_EQ(calls, 0);
}

TEST(NetworkControllerScriptedTest, SupportTicketTransportErrorReachesTheLog) {
  BackendTestWorld world(Scripted());
  world.Network().SendSupport("x@y.z", "hello");
  ASSERT_EQ(world.ScriptedHttp().PendingCount(), 1u);
  EXPECT_EQ(world.ScriptedHttp().Sent()[0].Headers.Get("Content-Type").value_or(""), "application/json");
  world.ScriptedHttp().Fail("Could not resolve host");
  world.Runtime().Frame(1.0 / 60.0);
  EXPECT_NE(std::find(world.LogLines.begin(), world.LogLines.end(), "Error Support Request: Could not resolve host"),
            world.LogLines.end());
}

}  // namespace
}  // namespace orvane::backendtest

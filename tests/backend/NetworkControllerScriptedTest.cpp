/*
 * Tests the network controller against a scripted transport, which records each outgoing request
 * and lets the test choose its answer or error. That reaches what a real server can't easily show:
 * the time-outs and size limit set on a request, and answers that come late, too large or too
 * deeply nested. Answers are handed over inside Respond, so a test can check a callback's result
 * right after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/BackendTestWorld.h"

namespace orvane::backendtest {
namespace {

// The world still starts its HTTPS server, but here that only supplies the address the expected
// URLs are built from.
BackendTestWorld::Options Scripted() {
  BackendTestWorld::Options options = BackendTestWorld::ForUser("232323232323232");
  options.scriptedHttp = true;
  return options;
}

TEST(NetworkControllerScriptedTest, TimeoutsAreReadWhenEachRequestIsBuilt) {
  BackendTestWorld world(Scripted());
  world.Network().LevelEndRequest(1, 4, true);
  // Arrives between the two requests: the first keeps 15 and 10 seconds, the second is built with
  // 30 and 5.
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
  // Lets the destruction take effect while the request is still pending, so that the answer below
  // finds no hub.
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
  // The search compares whole lines, so the log text must match exactly.
  EXPECT_NE(std::find(world.LogLines.begin(), world.LogLines.end(), "Error Support Request: Could not resolve host"),
            world.LogLines.end());
}

// Signed requests used to go out in clear text to a plain http:// backend.
TEST(NetworkControllerScriptedTest, APlainHttpBackendIsRefusedAndNothingIsSent) {
  BackendTestWorld::Options options = Scripted();
  options.serverUrl = "http://api.example.test/pelta/";
  BackendTestWorld world(options);
  std::vector<BuyCarResponseDTO> answers;
  world.Network().BuyCarRequest(3, [&](const BuyCarResponseDTO& answer) { answers.push_back(answer); });
  world.Network().LevelStartRequest(1, 4);
  world.Runtime().Frame(1.0 / 60.0);
  for (const auto& request : world.ScriptedHttp().Sent()) {
    // With position 0, rfind matches only at the very start, which makes this a prefix test.
    EXPECT_EQ(request.Url.rfind("http://api.example.test", 0), std::string::npos) << request.Url;
  }
  bool said = false;
  for (const std::string& line : world.LogLines) said = said || line.find("not an https address") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(NetworkControllerScriptedTest, AnAnswerOverTheSizeLimitOrNestedTooDeepIsRefused) {
  BackendTestWorld world(Scripted());
  std::vector<bool> answers;
  auto ask = [&] {
    world.Network().LevelStartRequest(1, 4, [&](const AnalyticsResponseDTO& answer) { answers.push_back(answer.success); });
  };
  ask();
  ASSERT_EQ(world.ScriptedHttp().Sent().size(), 1u);
  EXPECT_EQ(world.ScriptedHttp().Sent()[0].MaxResponseBytes, NetworkController::MaxAnswerBytes);
  // The raw string ends with the quote that opens the padding, and the last piece closes it again.
  const std::string small = R"({"success":true,"pad":")" + std::string(100, 'x') + "\"}";
  EXPECT_TRUE(world.ScriptedHttp().Respond(200, small));
  ask();
  // The padding alone fills the limit, so the text around it takes the body over.
  const std::string big = R"({"success":true,"pad":")" + std::string(NetworkController::MaxAnswerBytes, 'x') + "\"}";
  EXPECT_TRUE(world.ScriptedHttp().Respond(200, big));
  // Parsed before any signature check, so it must fail as an ordinary bad answer.
  ask();
  // Brackets are balanced, so this is well-formed JSON, 100000 arrays deep.
  const std::string deep = R"({"success":true,"pad":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_TRUE(world.ScriptedHttp().Respond(200, deep));
  // One entry for each request, in order: a refused answer still reaches its callback, with
  // success false.
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace orvane::backendtest

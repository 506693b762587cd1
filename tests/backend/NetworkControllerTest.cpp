/*
 * Runs the network controller against a real local HTTPS server and checks both directions of the
 * traffic. For requests it compares path, exact body text and hash header; for answers it scripts
 * a reply on a path and looks at the record the callback receives. Requests finish only while
 * frames run, so tests send, then call Settle or RunUntil, then check. Callbacks are kept in a
 * slot for each kind of request, so a second call of the same kind before the first answer
 * replaces the first callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/BackendTestWorld.h"
#include "backend/BuyCarResponseDTO.h"
#include "backend/FbConnectResponseDTO.h"

namespace orvane::backendtest {
namespace {

using Json = nlohmann::ordered_json;

// Used on request bodies and on the tests' own answers. Parsing without exceptions turns bad JSON
// into a value that is not an object, so broken text, a missing salt and a salt that is no string
// all give an empty result.
std::string SaltOf(const std::string& body) {
  Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("salt") || !parsed["salt"].is_string()) return {};
  return parsed["salt"].get<std::string>();
}

// Accepts 0 to 2147483646 written without leading zeros: "0" passes, while "07" and "2147483647"
// do not. The length and digit checks come first, so that stoll can neither throw nor overflow.
bool IsDecimalSalt(const std::string& salt) {
  if (salt.empty() || salt.size() > 10) return false;
  if (salt.size() > 1 && salt[0] == '0') return false;
  for (char c : salt) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoll(salt) <= 2147483646LL;
}

// The marker can't be mistaken for a hash or a content type, so a missing header shows up clearly
// in a failed comparison.
std::string HeaderOf(const TestHttpsServer::Received& request, const char* name) {
  return request.Headers.Get(name).value_or("<none>");
}

// ---- request bodies and signatures ----------------------------------------------------------

struct LevelMessageCase {
  const char* name;
  const char* path;
  // Takes the controller as an argument because the table is filled before the world exists.
  std::function<void(NetworkController&)> send;
  // The body with the salt left out, "%s" where the user id goes.
  std::string expectedAfterSalt;
};

// Bodies are compared as text, not as parsed JSON, because the hash covers the exact characters
// and so the order of members counts. The hash here leaves the player id out, even for the
// messages that carry it in the body.
TEST(NetworkControllerTest, LevelMessagesCarryExactBodiesWithPlainSignature) {
  const std::string userId = "123456789012345";
  const std::vector<LevelMessageCase> cases = {
      {"start", "/pelta/level-start", [](NetworkController& n) { n.LevelStartRequest(12, 4); },
       R"(,"levelId":12,"appVersion":4,"userId":"123456789012345"})"},
      {"end", "/pelta/level-end", [](NetworkController& n) { n.LevelEndRequest(12, 4, true); },
       R"(,"levelId":12,"appVersion":4,"win":true,"userId":"123456789012345"})"},
      {"lost", "/pelta/level-end", [](NetworkController& n) { n.LevelEndRequest(3, 4, false); },
       R"(,"levelId":3,"appVersion":4,"win":false,"userId":"123456789012345"})"},
      {"rewarded", "/pelta/level-rewarded", [](NetworkController& n) { n.LevelRewardedRequest(12, 4); },
       R"(,"levelId":12,"appVersion":4})"},
  };
  BackendTestWorld world(BackendTestWorld::ForUser(userId));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One world serves the whole table, so the server's count keeps growing and each case is
    // measured from its own start.
    const std::size_t before = world.Server().RequestCount();
    c.send(world.Network());
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(world.Server().RequestCount(), before + 1);
    const auto request = world.Server().Requests().back();
    EXPECT_EQ(request.Path, c.path);
    const std::string salt = SaltOf(request.Body);
    EXPECT_TRUE(IsDecimalSalt(salt)) << salt;
    // The salt can't be known beforehand, so it is read from the body and put back into the
    // expected text: with salt 77 the first case must read {"salt":"77","levelId":12, and so on.
    EXPECT_EQ(request.Body, R"({"salt":")" + salt + "\"" + c.expectedAfterSalt);
    EXPECT_EQ(HeaderOf(request, "hash"), Signature(salt, request.Body));
    EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/json; charset=UTF-8");
  }
}

TEST(NetworkControllerTest, TransactionsCarryTheTokenAndAPlayerBoundSignature) {
  struct Case {
    const char* name;
    std::string token;
  };
  for (const Case& c : {Case{"no token", ""}, Case{"token", "eyJ.token"}}) {
    SCOPED_TRACE(c.name);
    // The token is part of the stored record, so each case needs a world of its own. An empty
    // token is still sent, as an empty jwt member.
    BackendTestWorld world(BackendTestWorld::ForUser("555555555555555", c.token));
    world.Network().BuyCarRequest(7, [](const BuyCarResponseDTO&) {});
    world.Network().FbConnectRequest("fb-42", "fb-access", [](const FbConnectResponseDTO&) {});
    ASSERT_TRUE(world.Settle());
    const auto requests = world.Server().Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both requests are in flight together and may arrive in either order, so they are told apart
    // by path.
    const auto& buy = requests[0].Path == "/pelta/buy-car" ? requests[0] : requests[1];
    const auto& link = requests[0].Path == "/pelta/buy-car" ? requests[1] : requests[0];
    EXPECT_EQ(link.Path, "/pelta/fb-connect");

    const std::string buySalt = SaltOf(buy.Body);
    EXPECT_EQ(buy.Body, R"({"salt":")" + buySalt + R"(","jwt":")" + c.token + R"(","carId":7})");
    EXPECT_EQ(HeaderOf(buy, "hash"), PlayerSignature(buySalt, "555555555555555", buy.Body));

    const std::string linkSalt = SaltOf(link.Body);
    EXPECT_EQ(link.Body, R"({"salt":")" + linkSalt + R"(","jwt":")" + c.token +
                             R"(","fbId":"fb-42","accessToken":"fb-access"})");
    EXPECT_EQ(HeaderOf(link, "hash"), PlayerSignature(linkSalt, "555555555555555", link.Body));
  }
}

TEST(NetworkControllerTest, PlayerBoundSignatureFollowsThePlayerId) {
  BackendTestWorld world(BackendTestWorld::ForUser("111111111111111"));
  world.Network().BuyCarRequest(2, {});
  // Finishing the first request before the id changes keeps it at index 0 and signed for the old
  // player.
  ASSERT_TRUE(world.Settle());
  world.User().ResetUserForFacebookLogin("999999999999999", "secret");
  world.Network().BuyCarRequest(2, {});
  ASSERT_TRUE(world.Settle());

  const auto requests = world.Server().Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string salt = SaltOf(requests[1].Body);
  // The id is not in the body, only in the signature.
  EXPECT_EQ(requests[1].Body.find("999999999999999"), std::string::npos);
  EXPECT_EQ(HeaderOf(requests[1], "hash"), PlayerSignature(salt, "999999999999999", requests[1].Body));
  // The old id must no longer match, which shows that the id is read for each request and not kept
  // from the first one.
  EXPECT_NE(HeaderOf(requests[1], "hash"), PlayerSignature(salt, "111111111111111", requests[1].Body));
  EXPECT_EQ(HeaderOf(requests[0], "hash"), PlayerSignature(SaltOf(requests[0].Body), "111111111111111",
                                                            requests[0].Body));
}

// The two calls have equal arguments, so only the fresh salt sets them apart; it changes the body,
// and the hash covers both.
TEST(NetworkControllerTest, IdenticalRequestsDifferInSaltBodyAndSignature) {
  BackendTestWorld world(BackendTestWorld::ForUser("222222222222222"));
  world.Network().LevelStartRequest(5, 4);
  world.Network().LevelStartRequest(5, 4);
  ASSERT_TRUE(world.Settle());
  const auto requests = world.Server().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(SaltOf(requests[0].Body), SaltOf(requests[1].Body));
  EXPECT_NE(requests[0].Body, requests[1].Body);
  EXPECT_NE(HeaderOf(requests[0], "hash"), HeaderOf(requests[1], "hash"));
}

// ---- answers --------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  int status;
  // Body of the answer; the hash header is made for it with signerId (none when empty).
  std::string body;
  // Without a value the reply has no hash header; with a different player's id it has a
  // well-formed hash that this client must not accept.
  std::optional<std::string> signerId;
  bool upperCaseHash;
  bool expectSuccess;
  int expectGold;
  BuyCarStatus expectStatus;
};

// There are three outcomes. A correct signature passes the record through; a missing or foreign
// one clears success but keeps gold and status; a status other than 200 or an unreadable body
// gives a fresh record with gold 0 and NOT_ENOUGH_GOLD. A member of the wrong type counts as
// unreadable, so the success that was sent with it is lost as well.
TEST(NetworkControllerTest, BuyCarAnswerIsCheckedAgainstItsSignature) {
  const std::string me = "333333333333333";
  const std::string good = R"({"salt":"98765","success":true,"status":0,"gold":640})";
  const std::vector<AnswerCase> cases = {
      {"valid", 200, good, me, false, true, 640, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"valid upper case", 200, good, me, true, true, 640, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"bought", 200, R"({"salt":"7","success":true,"status":1,"gold":12})", me, false, true, 12,
       BuyCarStatus::SUCCESSFUL},
      // The rest of the record stays as the answer said; only success drops.
      {"no hash header", 200, good, std::nullopt, false, false, 640, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"signed for another player", 200, good, std::string("444444444444444"), false, false, 640,
       BuyCarStatus::NOT_ENOUGH_GOLD},
      {"status 201", 201, good, me, false, false, 0, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"status 500", 500, good, me, false, false, 0, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"empty body", 200, "", me, false, false, 0, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"not JSON", 200, "<html>busy</html>", me, false, false, 0, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"JSON array", 200, "[1,2]", me, false, false, 0, BuyCarStatus::NOT_ENOUGH_GOLD},
      {"wrong member type", 200, R"({"salt":"1","success":true,"gold":"lots"})", me, false, false, 0,
       BuyCarStatus::NOT_ENOUGH_GOLD},
  };
  BackendTestWorld world(BackendTestWorld::ForUser(me));
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler keeps a reference to the case, which stays valid because the table is declared
    // before the world and so outlives the server.
    world.Server().On("/pelta/buy-car", [&c](const TestHttpsServer::Received&) {
      TestHttpsServer::Reply reply;
      reply.Status = c.status;
      reply.Body = c.body;
      if (c.signerId) {
        // For a body without a readable salt this is empty, but a hash is still sent, so those
        // cases don't fail merely for lack of a header.
        std::string salt = SaltOf(c.body);
        std::string hash = PlayerSignature(salt, *c.signerId, c.body);
        // The hash is hexadecimal text, and the client has to accept it in either letter case.
        if (c.upperCaseHash) {
          for (char& ch : hash) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        reply.Headers.emplace_back("hash", hash);
      }
      return reply;
    });
    std::vector<BuyCarResponseDTO> answers;
    world.Network().BuyCarRequest(4, [&](const BuyCarResponseDTO& answer) { answers.push_back(answer); });
    ASSERT_TRUE(world.Settle());
    // Exactly one call is expected for each request, for failed ones too.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].success, c.expectSuccess);
    EXPECT_EQ(answers[0].gold, c.expectGold);
    EXPECT_EQ(answers[0].status, c.expectStatus);
  }
}

TEST(NetworkControllerTest, FbConnectAnswerIsCheckedAgainstItsSignature) {
  const std::string me = "666666666666666";
  const std::string body =
      R"({"salt":"31","success":true,"userId":"777777777777777","password":"pw","nickname":"Ace","trophy":9})";
  BackendTestWorld world(BackendTestWorld::ForUser(me));
  for (bool signedForMe : {true, false}) {
    SCOPED_TRACE(signedForMe ? "signed" : "unsigned");
    world.Server().On("/pelta/fb-connect", [&](const TestHttpsServer::Received&) {
      TestHttpsServer::Reply reply;
      reply.Body = body;
      // The salt given here has to equal the one inside the body, since the client takes it from
      // there.
      if (signedForMe) reply.Headers.emplace_back("hash", PlayerSignature("31", me, body));
      return reply;
    });
    std::optional<FbConnectResponseDTO> answer;
    world.Network().FbConnectRequest("fb", "token", [&](const FbConnectResponseDTO& a) { answer = a; });
    ASSERT_TRUE(world.RunUntil([&] { return answer.has_value(); }));
    // Only success depends on the signature; the other members arrive as sent in both rounds.
    EXPECT_EQ(answer->success, signedForMe);
    EXPECT_EQ(answer->userId, "777777777777777");
    EXPECT_EQ(answer->nickname, "Ace");
    EXPECT_EQ(answer->trophy, 9);
  }
}

// No reply here has a hash header, yet success is taken from the body when the status is 200. With
// 404 the body's true is ignored, and an empty body gives a record whose success is false.
TEST(NetworkControllerTest, LevelAnswersAreNotCheckedButFailuresAreConstructedRecords) {
  BackendTestWorld world(BackendTestWorld::ForUser("121212121212121"));
  struct Case {
    int status;
    std::string body;
    bool expectSuccess;
  };
  for (const Case& c : {Case{200, R"({"success":true})", true}, Case{200, R"({"success":false})", false},
                        Case{404, R"({"success":true})", false}, Case{200, "", false}}) {
    SCOPED_TRACE(c.status);
    world.Server().On("/pelta/level-end", [&](const TestHttpsServer::Received&) {
      TestHttpsServer::Reply reply;
      reply.Status = c.status;
      reply.Body = c.body;
      return reply;
    });
    std::optional<bool> success;
    world.Network().LevelEndRequest(1, 4, true, [&](const AnalyticsResponseDTO& a) { success = a.success; });
    ASSERT_TRUE(world.RunUntil([&] { return success.has_value(); }));
    EXPECT_EQ(*success, c.expectSuccess);
  }
}

// ---- failures and time-outs -----------------------------------------------------------------

TEST(NetworkControllerTest, RemoteTimeoutOfOneSecondGivesUpWithAFailedRecord) {
  BackendTestWorld world(BackendTestWorld::ForUser("131313131313131"));
  // Written by the test and read in the server's handler; being atomic, it needs no lock if the
  // two run on different threads.
  std::atomic<bool> hold = false;
  world.Server().On("/pelta/buy-car", [&hold](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Body = R"({"salt":"1","success":true,"status":1,"gold":5})";
    // Read once for each request: the first is answered, the second is held back.
    reply.Hold = hold;
    return reply;
  });
  // A first exchange opens the connection, so the held request below reaches the server at once
  // and the time-out is what ends it.
  std::optional<BuyCarResponseDTO> answer;
  world.Network().BuyCarRequest(1, [&](const BuyCarResponseDTO& a) { answer = a; });
  ASSERT_TRUE(world.RunUntil([&] { return answer.has_value(); }));

  hold = true;
  world.Remote().Deliver({{"Timeout", 1}});
  // Makes sure the new value is in force before the request is built, since the time-out is fixed
  // at that point.
  ASSERT_EQ(world.Config().Timeout(), 1);
  // Without this the wait below would find the first answer and return at once.
  answer.reset();
  world.Network().BuyCarRequest(1, [&](const BuyCarResponseDTO& a) { answer = a; });
  // Well beyond the one second; a client still on its old 15 s would miss this.
  ASSERT_TRUE(world.RunUntil([&] { return answer.has_value(); }, 8.0));
  EXPECT_FALSE(answer->success);
  // The held reply says 5, so 0 shows that the record was made by the client.
  EXPECT_EQ(answer->gold, 0);
  // The opening exchange and the held request, so giving up did not send it again.
  EXPECT_EQ(world.Server().RequestCount(), 2u);
}

TEST(NetworkControllerTest, RefusedConnectionAndUntrustedServerFail) {
  struct Case {
    const char* name;
    BackendTestWorld::Options options;
  };
  // A port with no listener makes the connection itself fail, before any certificate is looked at.
  const std::string closed = "https://127.0.0.1:" + std::to_string(TestHttpsServer::ClosedPort()) + "/pelta/";
  BackendTestWorld::Options refused = BackendTestWorld::ForUser("141414141414141");
  refused.serverUrl = closed;
  BackendTestWorld::Options untrusted = BackendTestWorld::ForUser("141414141414141");
  untrusted.trustServer = false;
  for (const Case& c : {Case{"refused", refused}, Case{"untrusted certificate", untrusted}}) {
    SCOPED_TRACE(c.name);
    BackendTestWorld world(c.options);
    std::optional<BuyCarResponseDTO> bought;
    std::optional<AnalyticsResponseDTO> started;
    world.Network().BuyCarRequest(1, [&](const BuyCarResponseDTO& a) { bought = a; });
    world.Network().LevelStartRequest(1, 4, [&](const AnalyticsResponseDTO& a) { started = a; });
    // The two kinds use separate slots, so both callbacks must be called, each with a failed
    // record.
    ASSERT_TRUE(world.RunUntil([&] { return bought && started; }));
    EXPECT_FALSE(bought->success);
    EXPECT_FALSE(started->success);
    // The refused case points at another port, and in the untrusted case the client breaks off
    // before sending any HTTP request.
    EXPECT_EQ(world.Server().RequestCount(), 0u);
  }
}

// ---- completion slots -----------------------------------------------------------------------

TEST(NetworkControllerTest, OverwrittenSlotHandsBothAnswersToTheLaterCallback) {
  const std::string me = "151515151515151";
  BackendTestWorld world(BackendTestWorld::ForUser(me));
  world.Server().On("/pelta/buy-car", [&](const TestHttpsServer::Received& request) {
    Json parsed = Json::parse(request.Body);
    TestHttpsServer::Reply reply;
    // Gold repeats the car id, so each answer can be traced to its request: car 10 gives gold 10,
    // car 20 gives 20.
    reply.Body = R"({"salt":"5","success":true,"status":1,"gold":)" + std::to_string(parsed["carId"].get<int>()) + "}";
    reply.Headers.emplace_back("hash", PlayerSignature("5", me, reply.Body));
    return reply;
  });
  int firstCalls = 0;
  std::vector<int> later;
  world.Network().BuyCarRequest(10, [&](const BuyCarResponseDTO&) { ++firstCalls; });
  world.Network().BuyCarRequest(20, [&](const BuyCarResponseDTO& a) { later.push_back(a.gold); });
  ASSERT_TRUE(world.Settle());
  EXPECT_EQ(firstCalls, 0);
  ASSERT_EQ(later.size(), 2u);
  // The answers may arrive in either order.
  std::sort(later.begin(), later.end());
  EXPECT_EQ(later, (std::vector<int>{10, 20}));
}

TEST(NetworkControllerTest, LevelAnswerWithAnEmptySlotIsDropped) {
  BackendTestWorld world(BackendTestWorld::ForUser("161616161616161"));
  int calls = 0;
  world.Network().LevelStartRequest(1, 4, [&](const AnalyticsResponseDTO&) { ++calls; });
  // The game's own call passes no callback and so empties the slot.
  world.Network().LevelStartRequest(2, 4);
  ASSERT_TRUE(world.Settle());
  EXPECT_EQ(world.Server().RequestCount(), 2u);
  // Neither answer reaches the first callback, although that request was sent and answered too.
  EXPECT_EQ(calls, 0);
}

TEST(NetworkControllerTest, TransactionsWriteTheirCrashReportLines) {
  BackendTestWorld world(BackendTestWorld::ForUser("171717171717171"));
  world.Network().BuyCarRequest(1, {});
  // Settling between the calls fixes the order of the lines, so each response is written before
  // the next request begins.
  ASSERT_TRUE(world.Settle());
  world.Network().FbConnectRequest("fb", "t", {});
  ASSERT_TRUE(world.Settle());
  world.Network().LevelStartRequest(1, 4);
  world.Network().LevelRewardedRequest(1, 4);
  ASSERT_TRUE(world.Settle());
  // Requests without a callback still write their response line, while the two level messages add
  // nothing.
  EXPECT_EQ(world.CrashLog().CrashLines(),
            (std::vector<std::string>{"BuyCarRequest", "BuyCarResponse", "FbConnect", "FbConnectResponse"}));
}

// ---- support ticket -------------------------------------------------------------------------

TEST(NetworkControllerTest, SupportTicketGoesToTheBackendRootUnsigned) {
  BackendTestWorld world(BackendTestWorld::ForUser("181818181818181"));
  const std::string url = world.Network().SupportTicketUrl();
  // The ticket address shares only the root with ServerUrl; the pelta part is replaced, not
  // extended.
  EXPECT_EQ(url, world.Server().RootUrl() + "base/support-ticket");
  EXPECT_EQ(url.find("pelta"), std::string::npos);

  world.Server().On("/base/support-ticket", [](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Body = R"({"data":"ticket 17","hash":"","salt":"","success":true})";
    return reply;
  });
  world.Network().SendSupport("me@example.org", "Car \"7\" flips\nalways");
  // SendSupport takes no callback, so the log line is the only sign that the answer has been
  // handled.
  ASSERT_TRUE(world.RunUntil([&] {
    return std::find(world.LogLines.begin(), world.LogLines.end(), "Success Support Request: ticket 17") !=
           world.LogLines.end();
  }));
  const auto requests = world.Server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Path, "/base/support-ticket");
  // In this raw string the backslashes are literal: the quotes and the line break must arrive
  // escaped as JSON requires.
  EXPECT_EQ(requests[0].Body, R"({"email":"me@example.org","content":"Car \"7\" flips\nalways","gameID":"peltacup"})");
  EXPECT_EQ(HeaderOf(requests[0], "Content-Type"), "application/json");
  EXPECT_FALSE(requests[0].Headers.Has("hash"));
  EXPECT_EQ(world.CrashLog().CrashLines(), (std::vector<std::string>{"SendSupport"}));
}

TEST(NetworkControllerTest, SupportTicketFailuresReachOnlyTheLog) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    // Compared with complete log lines, so it has to hold the full text.
    std::string expectedPrefix;
  };
  BackendTestWorld world(BackendTestWorld::ForUser("191919191919191"));
  // A refusal with status 200 logs the text from data, while a status of 500 logs the HTTP error
  // and not the body.
  for (const Case& c : {Case{"refused by backend", 200, R"({"data":"bad address","success":false})",
                             "Error Support Request: bad address"},
                        Case{"server error", 500, "{}", "Error Support Request: HTTP error 500"}}) {
    SCOPED_TRACE(c.name);
    world.Server().On("/base/support-ticket", [&](const TestHttpsServer::Received&) {
      TestHttpsServer::Reply reply;
      reply.Status = c.status;
      reply.Body = c.body;
      return reply;
    });
    // Removes the previous case's lines, so that only output of this request can end the wait.
    world.LogLines.clear();
    world.Network().SendSupport("a@b.c", "text");
    EXPECT_TRUE(world.RunUntil([&] {
      return std::find(world.LogLines.begin(), world.LogLines.end(), c.expectedPrefix) != world.LogLines.end();
    }));
  }
}

TEST(NetworkControllerTest, BackendRootKeepsSchemeHostAndPort) {
  EXPECT_EQ(NetworkController::BackendRoot("https://api.example.test/pelta/"), "https://api.example.test/");
  EXPECT_EQ(NetworkController::BackendRoot("https://127.0.0.1:8443/pelta/"), "https://127.0.0.1:8443/");
  EXPECT_EQ(NetworkController::BackendRoot("https://api.example.test"), "https://api.example.test/");
}

// ---- connectivity ---------------------------------------------------------------------------

TEST(NetworkControllerTest, ConnectivityIsThePluginsStateAndMonitoringStartsInInit) {
  BackendTestWorld world(BackendTestWorld::ForUser("202020202020202"));
  // The world's constructor has already called Init, so monitoring is on before the test does
  // anything.
  EXPECT_TRUE(world.Connectivity().IsMonitoring());
  EXPECT_TRUE(world.Network().IsNetworkConnected());
  world.Connectivity().SetConnected(false);
  // No frame runs after the change, so the state has to be asked for on each call and not
  // remembered.
  EXPECT_FALSE(world.Network().IsNetworkConnected());
}

}  // namespace
}  // namespace orvane::backendtest

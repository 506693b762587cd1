#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "backend/BackendTestWorld.h"
#include "server/BackendHttpServer.h"
#include "server/JsonDepth.h"
#include "server/ServerProcess.h"

namespace orvane::servertest {
namespace {

TEST(ServerCommandLineTest, BadStartsSayWhyAndFail) {
  backendtest::BackendTempDir dir;
  const std::string data = (dir.Path() / "data").string();
  const std::string halfPair = (dir.Path() / "half").string();
  std::filesystem::create_directories(halfPair);
  std::ofstream(halfPair + "/server.crt") << "not a certificate";

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string prefix;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"no data dir", {"--listen", "127.0.0.1:0"}, "pfx", 2, "--data-dir is required"},
      {"bad port", {"--listen", "127.0.0.1:http", "--data-dir", data}, "pfx", 2, "is not a port"},
      {"unknown option", {"--data-dir", data, "--fast"}, "pfx", 2, "unknown option '--fast'"},
      {"cert without key", {"--data-dir", data, "--cert", "a.pem"}, "pfx", 2, "--cert and --key go together"},
      {"no hash prefix", {"--listen", "127.0.0.1:0", "--data-dir", data}, "", 1, "HashPrefix setting is missing"},
      {"half a TLS pair", {"--listen", "127.0.0.1:0", "--data-dir", halfPair}, "pfx", 1, "only one of"},
      {"unreachable database",
       {"--listen", "127.0.0.1:0", "--data-dir", data, "--database",
        "postgresql://nobody:secretword@127.0.0.1:" + std::to_string(backendtest::TestHttpsServer::ClosedPort()) +
            "/x"},
       "pfx",
       1,
       "cannot connect to PostgreSQL at postgresql://nobody:***@127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerProcess::Finished finished = ServerProcess::RunToEnd(c.args, c.prefix);
    EXPECT_EQ(finished.status, c.status);
    EXPECT_NE(finished.output.find(c.says), std::string::npos) << finished.output;
    // The database password never reaches the log.
    EXPECT_EQ(finished.output.find("secretword"), std::string::npos);
  }
}

TEST(ServerCommandLineTest, FirstStartMakesAPrivateKeyAndKeepsIt) {
  backendtest::BackendTempDir dir;
  const auto data = dir.Path() / "data";
  std::string certificate;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ServerProcess server({data, {}, "pfx", {}});
    ASSERT_EQ(server.StartError(), "");
    EXPECT_EQ(server.Stop(), 0);
    std::ifstream in(data / "server.crt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("BEGIN CERTIFICATE"), std::string::npos);
    if (start == 0) certificate = text;
    EXPECT_EQ(text, certificate);
    for (const char* secret : {"server.key", "account.key"}) {
      auto perms = std::filesystem::status(data / secret).permissions();
      EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                std::filesystem::perms::none)
          << secret;
    }
  }
}

TEST(ServerCommandLineTest, SenderAddressComesFromATrustedProxyOnly) {
  struct Case {
    const char* name;
    const char* peer;
    const char* forwarded;
    const char* trusted;
    const char* sender;
  };
  for (const Case& c :
       {Case{"no proxy trusted", "10.0.0.5", "203.0.113.9", "", "10.0.0.5"},
        Case{"from the proxy", "10.0.0.5", "203.0.113.9", "10.0.0.5", "203.0.113.9"},
        Case{"client-written entries before", "10.0.0.5", "1.2.3.4, 203.0.113.9", "10.0.0.5", "203.0.113.9"},
        Case{"not from the proxy", "10.0.0.6", "203.0.113.9", "10.0.0.5", "10.0.0.6"},
        Case{"proxy without the header", "10.0.0.5", "", "10.0.0.5", "10.0.0.5"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(server::BackendHttpServer::SenderAddress(c.peer, c.forwarded, c.trusted), c.sender);
  }
}

TEST(JsonDepthTest, CountsBracketsOutsideStrings) {
  struct Case {
    const char* text;
    std::size_t depth;
  };
  for (const Case& c : {Case{"1", 0}, Case{"{}", 1}, Case{R"({"a":[1,{"b":[]}]})", 4}, Case{R"({"a":"[[[[\"]]]]"})", 1},
                        Case{R"({"a":"\\"},[[]])", 2}, Case{"]]]][", 1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(server::JsonNestingDepth(c.text), c.depth);
  }
}

}  // namespace
}  // namespace orvane::servertest

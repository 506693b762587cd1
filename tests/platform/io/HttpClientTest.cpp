/*
 * Sends requests through HttpClient to a TestHttpsServer and checks what comes back. The fixture
 * writes the shared test CA to a temp file, and a client accepts the server only after
 * SetExtraCaFile has been given that file. Send and PostWebRequest just start a request; its
 * outcome shows up during later Wait and Poll calls, so the fixture's tests pump the client in a
 * loop before they read a result. The two plain tests at the end need no server and check URL
 * classification and header lookup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "backend/TestCertificates.h"
#include "backend/TestHttpsServer.h"
#include "platform/core/Log.h"
#include "platform/io/HttpClient.h"
#include "platform/io/IoTempDir.h"

namespace orvane::platform::iotest {
namespace {

using backendtest::TestCertificates;
using backendtest::TestHttpsServer;

// Members are destroyed in reverse order, so the server goes before the folder that holds the CA
// file. Clients are locals of the test bodies and are gone before the log they were built with.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _log.SetSink([](LogLevel, std::string_view) {});
    _caFile = (_dir.Path() / "ca.pem").string();
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without its CA
    // file.
    ASSERT_TRUE(TestCertificates::Shared().WriteCaFile(_caFile));
  }

  // Polls until the result is in; the limit only guards against a hang.
  bool PollUntilDone(HttpClient& client, const std::optional<HttpResult>& result) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The callback given to Send fills result through a reference while Poll runs, which is how
    // this condition turns false.
    while (!result && std::chrono::steady_clock::now() < deadline) {
      client.Wait(std::chrono::milliseconds(20));
      client.Poll();
    }
    // False means the deadline passed, so callers assert on it before they dereference the
    // optional.
    return result.has_value();
  }

  Log _log;
  IoTempDir _dir;
  std::string _caFile;
  TestHttpsServer _server;
};

TEST_F(HttpClientTest, PostsExactBytesAndReportsStatusBodyAndHeaders) {
  _server.On("/echo", [](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Status = 202;
    // The leading byte order mark and the control byte would expose a client that cleans up or
    // decodes text. The space after \x01 also ends the escape, which would otherwise swallow the
    // hex digit b.
    reply.Body = "\xEF\xBB\xBFraw \x01 bytes";
    reply.Headers.emplace_back("Hash", "ABC123");
    return reply;
  });
  HttpClient client(_log);
  client.SetExtraCaFile(_caFile);
  HttpRequest request;
  request.Url = _server.RootUrl() + "echo";
  request.Headers.Set("Content-Type", "application/json; charset=UTF-8");
  request.Headers.Set("hash", "abc");
  // UTF-8, a NUL and what follows it must all arrive.
  request.Body = "{\"a\":\"\xC3\xA9\"}";
  // Appending a literal would stop at its NUL, so the NUL is pushed as one character. The body
  // ends up as 10 + 1 + 4 = 15 bytes.
  request.Body.push_back('\0');
  request.Body += "tail";
  request.TimeoutSeconds = 5;
  request.ConnectTimeoutSeconds = 5;

  std::optional<HttpResult> result;
  std::string seenUrl;
  client.Send(request, [&](const HttpRequest& sent, const HttpResult& r) {
    seenUrl = sent.Url;
    result = r;
  });
  EXPECT_FALSE(result) << "completions arrive from Poll, never inside Send";
  ASSERT_TRUE(PollUntilDone(client, result));

  ASSERT_TRUE(result->HasResponse()) << result->Error;
  EXPECT_EQ(seenUrl, request.Url);
  EXPECT_EQ(result->Response->StatusCode, 202);
  EXPECT_EQ(result->Response->Body, "\xEF\xBB\xBFraw \x01 bytes");
  EXPECT_EQ(result->Response->Headers.Get("hash").value_or(""), "ABC123");

  ASSERT_EQ(_server.RequestCount(), 1u);
  const auto received = _server.Requests()[0];
  EXPECT_EQ(received.Body, request.Body);
  EXPECT_EQ(received.Headers.Get("Content-Type").value_or(""), "application/json; charset=UTF-8");
  EXPECT_EQ(received.Headers.Get("hash").value_or(""), "abc");
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, EndsWithoutResponseWhenTheServerIsNotTrustedOrTheAddressIsBad) {
  struct Case {
    const char* name;
    std::string url;
    bool trustTestCa;
  };
  // Both bad addresses run with the CA loaded, so their failure comes from the address and not
  // from a missing certificate.
  for (const Case& c : {Case{"untrusted", _server.RootUrl() + "x", false},
                        Case{"not a web address", "file:///etc/passwd", true},
                        Case{"not an address", "::nonsense::", true}}) {
    SCOPED_TRACE(c.name);
    // A new client for each case keeps one case's CA setting out of the next.
    HttpClient client(_log);
    if (c.trustTestCa) client.SetExtraCaFile(_caFile);
    HttpRequest request;
    request.Url = c.url;
    std::optional<HttpResult> result;
    client.Send(request, [&](const HttpRequest&, const HttpResult& r) { result = r; });
    // Even an address that cannot be used is reported through Poll, not from inside Send.
    EXPECT_FALSE(result);
    ASSERT_TRUE(PollUntilDone(client, result));
    EXPECT_FALSE(result->HasResponse());
    EXPECT_FALSE(result->Error.empty());
  }
  // The untrusted case ends before the server has recorded a request, so nothing was posted to it.
  EXPECT_EQ(_server.RequestCount(), 0u);
}

TEST_F(HttpClientTest, WebRequestIsDoneWithTextOrError) {
  _server.On("/ok", [](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Body = "fine";
    return reply;
  });
  _server.On("/broken", [](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Status = 503;
    reply.Body = "later";
    return reply;
  });
  HttpClient client(_log);
  client.SetExtraCaFile(_caFile);
  HttpHeaders headers;
  headers.Set("Content-Type", "application/json");
  auto ok = client.PostWebRequest(_server.RootUrl() + "ok", "{}", headers);
  auto broken = client.PostWebRequest(_server.RootUrl() + "broken", "{}", headers);
  ASSERT_TRUE(ok.ok());
  ASSERT_TRUE(broken.ok());
  // Nothing has polled the client yet, so the request cannot have finished.
  EXPECT_FALSE(ok.value->IsDone());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Same pump as PollUntilDone, which watches an optional and so cannot follow two handles. Both
  // requests are in flight together.
  while (!(ok.value->IsDone() && broken.value->IsDone()) && std::chrono::steady_clock::now() < deadline) {
    client.Wait(std::chrono::milliseconds(20));
    client.Poll();
  }
  ASSERT_TRUE(ok.value->IsDone());
  ASSERT_TRUE(broken.value->IsDone());
  EXPECT_EQ(ok.value->Error(), "");
  EXPECT_EQ(ok.value->Text(), "fine");
  EXPECT_EQ(broken.value->Error(), "HTTP error 503");
  EXPECT_EQ(broken.value->Text(), "later");

  // Unlike Send, which reports a bad address later, this call refuses the scheme at once and there
  // is no handle to wait for.
  EXPECT_FALSE(client.PostWebRequest("mailto:someone@example.org", "{}", headers).ok());
}

TEST_F(HttpClientTest, ARequestsOwnBodyLimitEndsItWithoutAResponse) {
  _server.On("/big", [](const TestHttpsServer::Received&) {
    TestHttpsServer::Reply reply;
    reply.Status = 200;
    reply.Body = std::string(5000, 'x');
    return reply;
  });
  HttpClient client(_log);
  client.SetExtraCaFile(_caFile);
  for (std::size_t limit : {std::size_t{1000}, std::size_t{0}}) {
    SCOPED_TRACE(limit);
    HttpRequest request;
    request.Url = _server.RootUrl() + "big";
    request.TimeoutSeconds = 5;
    request.MaxResponseBytes = limit;
    std::optional<HttpResult> result;
    client.Send(request, [&](const HttpRequest&, const HttpResult& r) { result = r; });
    ASSERT_TRUE(PollUntilDone(client, result));
    if (limit == 0) {
      ASSERT_TRUE(result->HasResponse()) << "the client's own limit is far higher";
      EXPECT_EQ(result->Response->Body.size(), 5000u);
    } else {
      // A 200 reply cut off by the limit counts as no response at all, so callers do not mistake a
      // partial body for a whole one.
      EXPECT_FALSE(result->HasResponse());
      EXPECT_NE(result->Error.find("larger than 1000 bytes"), std::string::npos) << result->Error;
    }
  }
}

TEST(HttpClientUrls, OnlyHttpsOrLoopbackHttpIsSecureEnough) {
  const std::pair<const char*, bool> cases[] = {
      {"https://api.example.test/pelta/", true},  {"HTTPS://api.example.test/", true},
      {"http://127.0.0.1:8080/pelta/", true},     {"http://localhost/pelta/", true},
      {"http://[::1]:9000/", true},               {"http://api.example.test/pelta/", false},
      {"http://127.0.0.1.example.test/", false},  {"http://127.0.0.1@example.test/", false},
      {"ftp://api.example.test/", false},         {"not a url", false},
      {"", false},
  };
  for (const auto& [url, secure] : cases) EXPECT_EQ(HttpClient::IsSecureOrLoopbackUrl(url), secure) << url;
}

TEST(HttpHeadersTest, NamesIgnoreCaseAndSetReplacesEveryDuplicate) {
  HttpHeaders headers;
  headers.Add("Hash", "1");
  headers.Add("HASH", "2");
  headers.Add("Other", "x");
  // With duplicates present, Get returns the one added first.
  EXPECT_EQ(headers.Get("hash").value_or(""), "1");
  headers.Set("hash", "3");
  // Three entries became two: Set left a single hash entry beside Other.
  EXPECT_EQ(headers.Size(), 2u);
  EXPECT_EQ(headers.Get("Hash").value_or(""), "3");
  EXPECT_FALSE(headers.Has("missing"));
}

}  // namespace
}  // namespace orvane::platform::iotest

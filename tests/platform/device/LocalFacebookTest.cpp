/*
 * Exercises LocalFacebook, a sign-in that works from an identity given in the constructor or in a
 * facebook.json file, with no network involved in the tests. Requests take a callback whose answer
 * arrives when the test drains the MainThread queue. The data folder is the shared state: it holds
 * the identity file, the session that outlives an instance, and the analytics.jsonl lines.
 * Pictures, friends and invitations depend on being signed in, so the tests make the same request
 * before and after signing in.
 */
#include "platform/device/desktop/LocalFacebook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/CapturedLog.h"
#include "platform/device/DeviceTestDir.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;
using devicetest::DeviceTestDir;
using Json = nlohmann::ordered_json;

TEST(LocalFacebookTest, SignInSucceedsLocallyAndAnswersOnTheMainThread) {
  DeviceTestDir dir;
  MainThread mainThread;
  LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
  std::optional<FacebookLoginResult> result;

  facebook.LogInWithReadPermissions({"public_profile", "user_friends"},
                                    [&](const FacebookLoginResult& r) { result = r; });
  // The answer is queued, not given inside the call, so it is absent until Drain.
  EXPECT_FALSE(result.has_value());
  mainThread.Drain();

  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->LoggedIn);
  EXPECT_EQ(result->UserId, "10001");
  EXPECT_FALSE(result->AccessToken.empty());
  EXPECT_TRUE(facebook.IsLoggedIn());
  // The token in the result and the one the object keeps must be the same string, as callers may
  // use either.
  EXPECT_EQ(facebook.AccessToken(), result->AccessToken);
  // The token stays out of the log file.
  EXPECT_EQ(dir.Read("analytics.jsonl").find(result->AccessToken), std::string::npos);

  facebook.LogOut();
  EXPECT_FALSE(facebook.IsLoggedIn());
  EXPECT_EQ(facebook.AccessToken(), "");
}

TEST(LocalFacebookTest, WithoutALocalIdentitySignInFails) {
  DeviceTestDir dir;
  MainThread mainThread;
  CapturedLog log;
  // An empty id and name mean that no identity is configured. The failure comes through the same
  // callback as a success, with LoggedIn false and a text in Error.
  LocalFacebook facebook(dir.Path(), "", "", mainThread, log.Log());
  std::optional<FacebookLoginResult> result;
  facebook.LogInWithReadPermissions({"public_profile"}, [&](const FacebookLoginResult& r) { result = r; });
  mainThread.Drain();
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->LoggedIn);
  EXPECT_FALSE(result->Error.empty());
  EXPECT_FALSE(facebook.IsLoggedIn());
}

TEST(LocalFacebookTest, PictureIsGeneratedOnlyWhenSignedIn) {
  DeviceTestDir dir;
  MainThread mainThread;
  LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
  std::vector<FacebookPictureResult> pictures;
  auto keep = [&](const FacebookPictureResult& p) { pictures.push_back(p); };

  // Nothing is drained until all four calls are made. This picture is refused although its answer
  // is delivered after the sign-in call, so calls count in the order they were made.
  facebook.RequestPicture("me/picture?height=100", keep);
  // A null callback is accepted, and the sign-in still takes effect for the requests below.
  facebook.LogInWithReadPermissions({}, nullptr);
  facebook.RequestPicture("me/picture?height=64", keep);
  facebook.RequestPicture("me/picture?height=-3&type=x", keep);
  mainThread.Drain();

  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_FALSE(pictures[0].Ok());
  EXPECT_TRUE(pictures[1].Ok());
  EXPECT_EQ(pictures[1].Width, 64);
  // Four values per pixel: 64 x 64 x 4 = 16384.
  EXPECT_EQ(pictures[1].Pixels.size(), 64u * 64u * 4u);
  // A height of -3 cannot be used, so the picture comes out 100 wide instead of failing the
  // request.
  EXPECT_EQ(pictures[2].Width, 100);
}

TEST(LocalFacebookTest, AppEventsAndInvitationsGoToTheAnalyticsLog) {
  DeviceTestDir dir;
  MainThread mainThread;
  LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
  std::vector<std::string> answers;

  // Sent while signed out: the caller gets an error, but the attempt is still logged, as lines[0]
  // shows below.
  facebook.SendAppInvite("Come and Race with me!", [&](const std::string& a) { answers.push_back(a); });
  facebook.LogInWithReadPermissions({}, nullptr);
  facebook.SendAppInvite("Come and Race with me!", [&](const std::string& a) { answers.push_back(a); });
  facebook.LogAppEvent("segment", 3.0, {{"segmentId", std::int64_t{3}}});
  mainThread.Drain();

  ASSERT_EQ(answers.size(), 2u);
  // The answer is itself JSON text, told apart by its key: "error" when refused, "request" when
  // sent.
  EXPECT_TRUE(Json::parse(answers[0]).contains("error"));
  EXPECT_TRUE(Json::parse(answers[1]).contains("request"));

  std::vector<Json> lines;
  for (const auto& text : dir.Lines("analytics.jsonl")) lines.push_back(Json::parse(text));
  // Four calls leave four lines in call order, so the refused invitation comes first and the app
  // event last.
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines) EXPECT_EQ(line["sink"], "facebook");
  EXPECT_EQ(lines[0]["type"], "app_invite");
  EXPECT_EQ(lines[0]["message"], "Come and Race with me!");
  EXPECT_EQ(lines[3]["event"], "segment");
  EXPECT_EQ(lines[3]["valueToSum"], 3.0);
  EXPECT_EQ(lines[3]["params"]["segmentId"], 3);
}

TEST(LocalFacebookTest, AnIdentityFileNamesTheAccountAndItsFriends) {
  DeviceTestDir dir;
  // The file's identity takes precedence over the constructor's 10001 and "Racer". The second
  // friend has only the required id, which exercises the fallback for a missing nickname.
  dir.Write("facebook.json", R"({"userId": "2001", "name": "Ada", "friends": [
      {"facebookId": "2002", "userId": "u-2", "nickname": "Bo", "trophy": 120}, {"facebookId": "2003"}]})");
  MainThread mainThread;
  LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
  EXPECT_EQ(facebook.UserName(), "Ada");

  std::vector<FacebookFriend> friends;
  std::string error;
  facebook.RequestFriends([&](const std::vector<FacebookFriend>& f, const std::string& e) {
    friends = f;
    error = e;
  });
  mainThread.Drain();
  // A refused request still answers, with an empty list and a reason, so a caller is not left
  // waiting.
  EXPECT_EQ(error, "not logged in");
  EXPECT_TRUE(friends.empty());

  std::optional<FacebookLoginResult> login;
  facebook.LogInWithReadPermissions({"public_profile"}, [&](const FacebookLoginResult& r) { login = r; });
  // Both variables still hold the first answer, so the empty error checked below shows that
  // success overwrites the earlier reason.
  facebook.RequestFriends([&](const std::vector<FacebookFriend>& f, const std::string& e) {
    friends = f;
    error = e;
  });
  mainThread.Drain();
  // Tests that the optional is filled before looking inside it, since reading an empty one is
  // undefined.
  ASSERT_TRUE(login && login->LoggedIn);
  EXPECT_EQ(login->UserId, "2001");
  EXPECT_EQ(error, "");
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].Nickname, "Bo");
  EXPECT_EQ(friends[0].UserId, "u-2");
  EXPECT_EQ(friends[0].Trophy, 120);
  EXPECT_EQ(friends[1].Nickname, "2003") << "a friend without a name shows their id";

  // A friend's picture is drawn from their own id, the player's from theirs.
  std::vector<FacebookPictureResult> pictures;
  facebook.RequestPicture("me/picture?height=100", [&](const FacebookPictureResult& p) { pictures.push_back(p); });
  facebook.RequestPicture("2002/picture?height=100", [&](const FacebookPictureResult& p) { pictures.push_back(p); });
  mainThread.Drain();
  ASSERT_EQ(pictures.size(), 2u);
  // DrawPicture gives the same pixels for the same id and size, so equality tells which id was
  // used. Here "me" must resolve to 2001 from the file, not to the configured 10001.
  EXPECT_EQ(pictures[0].Pixels, LocalFacebook::DrawPicture("2001", 100).Pixels);
  EXPECT_EQ(pictures[1].Pixels, LocalFacebook::DrawPicture("2002", 100).Pixels);
}

TEST(LocalFacebookTest, ABrokenIdentityFileIsNamedAndTheSettingsIdentityStays) {
  // Three ways to be unusable: not JSON at all, no userId, and a good userId with a friend that
  // lacks a facebookId. The last shows that the file is refused as a whole, since the sign-in
  // below yields 10001 and not 7.
  for (const char* text : {"not json", R"({"name": "no id"})", R"({"userId": "7", "friends": [{"nickname": "x"}]})"}) {
    SCOPED_TRACE(text);
    DeviceTestDir dir;
    dir.Write("facebook.json", text);
    MainThread mainThread;
    CapturedLog log;
    LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread, log.Log());
    // The file is read in the constructor, so the warning is there before any other call. It also
    // makes front() valid on the next line.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines().front().second.find("facebook.json"), std::string::npos);
    EXPECT_EQ(facebook.UserName(), "Racer");
    std::optional<FacebookLoginResult> login;
    facebook.LogInWithReadPermissions({}, [&](const FacebookLoginResult& r) { login = r; });
    mainThread.Drain();
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->UserId, "10001");
  }
}

TEST(LocalFacebookTest, ASignInLastsAcrossRunsUntilSignOut) {
  DeviceTestDir dir;
  MainThread mainThread;
  {
    // Each block ends one instance before the next starts on the same folder, so a session can
    // only carry over through what was stored there.
    LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
    EXPECT_FALSE(facebook.IsLoggedIn());
    facebook.LogInWithReadPermissions({}, {});
    mainThread.Drain();
    ASSERT_TRUE(facebook.IsLoggedIn());
  }
  {
    LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
    // Signed in from construction, without a new sign-in and without a Drain.
    EXPECT_TRUE(facebook.IsLoggedIn());
    EXPECT_FALSE(facebook.AccessToken().empty());
    facebook.LogOut();
  }
  {
    LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
    EXPECT_FALSE(facebook.IsLoggedIn());
    // Signs in again so that the folder holds a live session of 10001 when the other identity
    // opens it; otherwise the last check would pass with nothing to inherit.
    facebook.LogInWithReadPermissions({}, {});
    mainThread.Drain();
  }
  // Another configured identity does not inherit the session.
  LocalFacebook other(dir.Path(), "20002", "Other", mainThread);
  EXPECT_FALSE(other.IsLoggedIn());
}

}  // namespace
}  // namespace orvane::platform::desktop

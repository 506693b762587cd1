#include "platform/device/desktop/LocalFacebook.h"

#include <gtest/gtest.h>

#include <optional>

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
  EXPECT_FALSE(result.has_value());
  mainThread.Drain();

  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->LoggedIn);
  EXPECT_EQ(result->UserId, "10001");
  EXPECT_FALSE(result->AccessToken.empty());
  EXPECT_TRUE(facebook.IsLoggedIn());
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

  facebook.RequestPicture("me/picture?height=100", keep);
  facebook.LogInWithReadPermissions({}, nullptr);
  facebook.RequestPicture("me/picture?height=64", keep);
  facebook.RequestPicture("me/picture?height=-3&type=x", keep);
  mainThread.Drain();

  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_FALSE(pictures[0].Ok());
  EXPECT_TRUE(pictures[1].Ok());
  EXPECT_EQ(pictures[1].Width, 64);
  EXPECT_EQ(pictures[1].Pixels.size(), 64u * 64u * 4u);
  EXPECT_EQ(pictures[2].Width, 100);
}

TEST(LocalFacebookTest, AppEventsAndInvitationsGoToTheAnalyticsLog) {
  DeviceTestDir dir;
  MainThread mainThread;
  LocalFacebook facebook(dir.Path(), "10001", "Racer", mainThread);
  std::vector<std::string> answers;

  facebook.SendAppInvite("Come and Race with me!", [&](const std::string& a) { answers.push_back(a); });
  facebook.LogInWithReadPermissions({}, nullptr);
  facebook.SendAppInvite("Come and Race with me!", [&](const std::string& a) { answers.push_back(a); });
  facebook.LogAppEvent("segment", 3.0, {{"segmentId", std::int64_t{3}}});
  mainThread.Drain();

  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(Json::parse(answers[0]).contains("error"));
  EXPECT_TRUE(Json::parse(answers[1]).contains("request"));

  std::vector<Json> lines;
  for (const auto& text : dir.Lines("analytics.jsonl")) lines.push_back(Json::parse(text));
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& line : lines) EXPECT_EQ(line["sink"], "facebook");
  EXPECT_EQ(lines[0]["type"], "app_invite");
  EXPECT_EQ(lines[0]["message"], "Come and Race with me!");
  EXPECT_EQ(lines[3]["event"], "segment");
  EXPECT_EQ(lines[3]["valueToSum"], 3.0);
  EXPECT_EQ(lines[3]["params"]["segmentId"], 3);
}

}  // namespace
}  // namespace orvane::platform::desktop

/*
 * Checks which destinations AnalyticsController sends game events to, in what order and with which
 * parameters. A fixture builds a fresh runtime and hub around recording fakes; a test then
 * completes the SDK's dependency check, or leaves it pending, sends events and compares what the
 * fakes recorded. A journal shared by the fakes keeps the order across destinations, and delayed
 * events need frames to be run before they show up. The last test swaps the fakes for the desktop
 * sinks and checks the JSON-lines file they leave behind.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"
#include "platform/device/desktop/LocalFacebook.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "profile/UserController.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSinks.h"
#include "services/FacebookController.h"
#include "support/fakes/FakeAdMediation.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeFacebook.h"

namespace orvane {
namespace {

using platform::AnalyticsDependencyStatus;
using platform::AnalyticsParameter;
using platform::AnalyticsParameters;
using platform::AnalyticsValue;

AnalyticsParameter Int(const char* name, std::int64_t value) { return {name, AnalyticsValue(value)}; }
// The explicit std::string makes the value a string instead of leaving its type to a conversion
// from a character pointer.
AnalyticsParameter Text(const char* name, const char* value) { return {name, AnalyticsValue(std::string(value))}; }

// Owns a uniquely named directory under the system temp folder and removes it with its contents on
// destruction.
class AnalyticsTempDir {
 public:
  AnalyticsTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-analytics-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and on success
    // pattern holds the real name. On failure _path stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~AnalyticsTempDir() {
    std::error_code ec;
    // An empty path means nothing was created, so there is nothing to remove. The error_code
    // overload reports filesystem errors without throwing out of the destructor.
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Every sink writes "<sink>:<event>" here, so a test sees the order across sinks.
using Journal = std::vector<std::string>;

// Adds a journal entry under its own name, then forwards to the fake so that Events() still holds
// the parameters. The journal is held by reference and must outlive the sink.
class JournalSink : public fakes::FakeAnalyticsSink {
 public:
  JournalSink(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}
  void LogEvent(std::string_view event, const AnalyticsParameters& parameters) override {
    _journal.push_back(_name + ":" + std::string(event));
    FakeAnalyticsSink::LogEvent(event, parameters);
  }

 private:
  std::string _name;
  Journal& _journal;
};

// Does for Facebook app events what JournalSink does for the sinks, under the fixed label
// "facebook"; the call is forwarded so that AppEvents() keeps the value and parameters.
class JournalFacebook : public fakes::FakeFacebook {
 public:
  JournalFacebook(platform::MainThread* mainThread, Journal& journal) : FakeFacebook(mainThread), _journal(journal) {}
  void LogAppEvent(std::string_view event, std::optional<double> valueToSum,
                   const AnalyticsParameters& parameters) override {
    _journal.push_back("facebook:" + std::string(event));
    FakeFacebook::LogAppEvent(event, valueToSum, parameters);
  }

 private:
  Journal& _journal;
};

// A hub with the analytics, Facebook and user controllers, four scripted sinks and a scripted
// Facebook SDK (already initialised, so app events go out at once).
class AnalyticsControllerTest : public ::testing::Test {
 protected:
  // Tests that don't relaunch run as version "4", which is where a level_version of 4 comes from.
  void SetUp() override { Launch("4"); }
  // The runtime goes first, while the journal its sinks refer to still exists. The hub pointer is
  // static and outlives the fixture, so it is reset by hand for the next test.
  void TearDown() override {
    _runtime.reset();
    ControllerManager::Instance = nullptr;
  }

  // Builds the whole setup from nothing and may be called again within a test. A second call
  // destroys the previous runtime, so pointers taken from it dangle; the fixture's own pointers
  // are set anew and the journal starts empty. The temp directory is kept.
  void Launch(const std::string& appVersion) {
    _runtime.reset();
    ControllerManager::Instance = nullptr;
    _journal.clear();
    _runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{{}, _dir.Path()});
    platform::Runtime& rt = *_runtime;
    rt.log().SetSink([](platform::LogLevel, std::string_view) {});
    auto settings = std::make_unique<platform::Settings>();
    // The version is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    // For "25" the text ends in "AppVersion":"25"}.
    settings->LoadText(R"({"HashPrefix":"Anapfxq","RecordSalt":"Recsaltyy","AppVersion":")" + appVersion + "\"}");
    rt.Set<platform::Settings>(std::move(settings));
    rt.Set<platform::PreferenceStore>(
        std::make_unique<platform::PreferenceStore>(std::make_shared<platform::MemoryPreferenceBackend>()));
    rt.Set<platform::CredentialStore>(std::make_unique<platform::CredentialStore>(_dir.Path()));
    auto ads = std::make_unique<fakes::FakeAdMediation>();
    ads->SetNetworkName("houseads");
    rt.Set<platform::IAdMediation>(std::move(ads));
    auto facebook = std::make_unique<JournalFacebook>(&rt.mainThread(), _journal);
    facebook->SetInitialized(true);
    // The runtime takes ownership; the fixture keeps a plain pointer for reading the events back.
    _facebook = &rt.Set<platform::IFacebook>(std::move(facebook));

    auto sinks = std::make_unique<AnalyticsSinks>();
    // Stores a raw pointer in keep before ownership moves to the caller, so a test can inspect the
    // sink for as long as the runtime lives.
    auto make = [&](const char* name, fakes::FakeAnalyticsSink*& keep) {
      auto sink = std::make_unique<JournalSink>(name, _journal);
      keep = sink.get();
      return sink;
    };
    sinks->AnalyticsSdk = make("sdk", _sdk);
    sinks->ProgressionSdk = make("progression", _progression);
    sinks->RuntimeAnalytics = make("runtime", _runtimeAnalytics);
    sinks->CrashLog = make("crash", _crashLog);
    rt.Set<AnalyticsSinks>(std::move(sinks));

    {
      platform::Runtime::ConstructionScope scope(rt);
      platform::GameObject* object = rt.CreateObject("ControllerManager");
      _hub = &object->AddComponent<ControllerManager>();
      // The hub's controller pointers are all set before the first frame runs below.
      _hub->AnalyticsController = &object->AddComponent<AnalyticsController>();
      _hub->FacebookController = &object->AddComponent<FacebookController>();
      _hub->UserController = &object->AddComponent<UserController>();
    }
    Frames(1);
    _hub->UserController->InitUser([](bool) {});
  }

  // Steps the runtime by n frames of 1/60 s: 30 frames are half a second, 70 about 1.17 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _runtime->Frame(1.0 / 60.0);
  }
  // Plays the SDK's answer to the pending check and fails the test if the fake doesn't accept it.
  // ASSERT_TRUE returns from this helper alone, so the calling test carries on after such a
  // failure.
  void CompleteCheck(AnalyticsDependencyStatus status = AnalyticsDependencyStatus::Available) {
    ASSERT_TRUE(_sdk->CompleteDependencyCheck(status));
  }
  AnalyticsController& Analytics() { return *_hub->AnalyticsController; }
  // Returns a snapshot by value: a list taken earlier doesn't grow when more events are sent.
  std::vector<fakes::FakeFacebook::AppEvent> FacebookEvents() const { return _facebook->AppEvents(); }

  // Declared first and so destroyed last, after the runtime that was given its path.
  AnalyticsTempDir _dir;
  std::unique_ptr<platform::Runtime> _runtime;
  ControllerManager* _hub = nullptr;
  JournalFacebook* _facebook = nullptr;
  // These pointers are views into sinks owned by the runtime, and each Launch replaces them.
  fakes::FakeAnalyticsSink* _sdk = nullptr;
  fakes::FakeAnalyticsSink* _progression = nullptr;
  fakes::FakeAnalyticsSink* _runtimeAnalytics = nullptr;
  fakes::FakeAnalyticsSink* _crashLog = nullptr;
  // Members are destroyed in reverse order, so this would go before _runtime; TearDown resets the
  // runtime earlier to keep the sinks' references valid.
  Journal _journal;
};

// Launch alone has already started the check. The status reads 7 while it is pending and 4 once it
// ends with UnavailablePermission.
TEST_F(AnalyticsControllerTest, StartsTheDependencyCheckOnceAndWaitsAtStatusSeven) {
  EXPECT_EQ(_sdk->CheckCount(), 1);
  EXPECT_EQ(Analytics().DependencyStatus(), 7);
  CompleteCheck(AnalyticsDependencyStatus::UnavailablePermission);
  EXPECT_EQ(Analytics().DependencyStatus(), 4);
}

TEST_F(AnalyticsControllerTest, WatchCountEventsHaveNoParametersForTheSdkAndACountForFacebook) {
  CompleteCheck();
  struct Case {
    void (AnalyticsController::*send)(int);
    int count;
    const char* name;
  };
  for (const Case& c : {Case{&AnalyticsController::SendInterstitialWatchEvent, 5, "InterstitialCount5"},
                        Case{&AnalyticsController::SendInterstitialWatchEvent, 20, "InterstitialCount20"},
                        Case{&AnalyticsController::SendRewardedWatchEvent, 10, "RewardedCount10"}}) {
    SCOPED_TRACE(c.name);
    _sdk->Clear();
    // The SDK's list is cleared for each case but Facebook's keeps growing, so growth by one is
    // checked against this size.
    const std::size_t before = FacebookEvents().size();
    (Analytics().*c.send)(c.count);
    ASSERT_EQ(_sdk->Events().size(), 1u);
    EXPECT_EQ(_sdk->Events()[0].Name, c.name);
    EXPECT_TRUE(_sdk->Events()[0].Parameters.empty());
    ASSERT_EQ(FacebookEvents().size(), before + 1);
    EXPECT_EQ(FacebookEvents().back().Name, c.name);
    EXPECT_EQ(FacebookEvents().back().Parameters, (AnalyticsParameters{Int("count", c.count)}));
    EXPECT_FALSE(FacebookEvents().back().ValueToSum.has_value());
  }
}

TEST_F(AnalyticsControllerTest, AbTestSkipsTheSdkWhileTheStatusIsUnassigned) {
  CompleteCheck();
  Analytics().SendAbTestEvents();
  EXPECT_TRUE(_sdk->Events().empty());
  // Without an assigned status the event still goes to Facebook and the runtime sink, with no
  // parameters.
  EXPECT_EQ(_journal, (Journal{"facebook:ab-test", "runtime:ab-test"}));
  EXPECT_TRUE(FacebookEvents().back().Parameters.empty());
  EXPECT_TRUE(_runtimeAnalytics->Events().back().Parameters.empty());

  _journal.clear();
  // With a status assigned the SDK joins in, ahead of the other two, and all three get the same
  // parameter.
  _hub->UserController->SetFogDensityAbStatus(1);
  Analytics().SendAbTestEvents();
  EXPECT_EQ(_journal, (Journal{"sdk:ab-test", "facebook:ab-test", "runtime:ab-test"}));
  const AnalyticsParameters expected{Int("fogDensity-ab-status", 1)};
  EXPECT_EQ(_sdk->Events().back().Parameters, expected);
  EXPECT_EQ(FacebookEvents().back().Parameters, expected);
  EXPECT_EQ(_runtimeAnalytics->Events().back().Parameters, expected);
}

TEST_F(AnalyticsControllerTest, LevelEndCarriesTheApplicationVersionNumberOneSecondLater) {
  struct Case {
    const char* versionText;
    int expected;
  };
  // Text that isn't a whole number gives 0 and not its leading digits: "4a" yields 0, not 4.
  for (const Case& c : {Case{"25", 25}, Case{"1.0.3", 0}, Case{"", 0}, Case{"4a", 0}}) {
    SCOPED_TRACE(c.versionText);
    // The version comes from the settings, so each case needs its own launch, which also empties
    // the sinks.
    Launch(c.versionText);
    CompleteCheck();
    Analytics().SendLevelEndEvent(12, 7, true);
    Frames(30);
    EXPECT_TRUE(_sdk->Events().empty()) << "not before the second has passed";
    // 30 + 40 frames make about 1.17 s, past the one-second delay.
    Frames(40);
    ASSERT_EQ(_sdk->Events().size(), 1u);
    EXPECT_EQ(_sdk->Events()[0].Name, "level_end");
    EXPECT_EQ(_sdk->Events()[0].Parameters,
              (AnalyticsParameters{Int("level", 12), Int("level_version", c.expected), Int("level_success", 1)}));
  }
}

// The check completes half a second after the call and the event still arrives, so availability is
// judged when the delay ends, not when the event is sent.
TEST_F(AnalyticsControllerTest, LevelEndReachesTheSdkWhenTheCheckCompletesWithinTheDelay) {
  Analytics().SendLevelEndEvent(3, 1, false);
  Frames(30);
  CompleteCheck();
  Frames(40);
  ASSERT_EQ(_sdk->Events().size(), 1u);
  EXPECT_EQ(_sdk->Events()[0].Parameters,
            (AnalyticsParameters{Int("level", 3), Int("level_version", 4), Int("level_success", 0)}));

  // A check that never reports success keeps the SDK silent.
  Launch("4");
  Analytics().SendLevelEndEvent(3, 1, false);
  CompleteCheck(AnalyticsDependencyStatus::UnavailableOther);
  Frames(70);
  EXPECT_TRUE(_sdk->Events().empty());
}

// Runtime and Facebook don't wait for the check. Once it has completed, the SDK comes last in the
// order.
TEST_F(AnalyticsControllerTest, ClickBeforeTheCheckMissesOnlyTheSdk) {
  Analytics().SendClickEvent("garage_page");
  EXPECT_EQ(_journal, (Journal{"runtime:clicked", "facebook:clicked"}));
  const AnalyticsParameters expected{Text("clickableName", "garage_page")};
  EXPECT_EQ(_runtimeAnalytics->Events().back().Parameters, expected);
  EXPECT_EQ(FacebookEvents().back().Parameters, expected);

  CompleteCheck();
  _journal.clear();
  Analytics().SendClickEvent("rate_us");
  EXPECT_EQ(_journal, (Journal{"runtime:clicked", "facebook:clicked", "sdk:clicked"}));
  EXPECT_EQ(_sdk->Events().back().Parameters, (AnalyticsParameters{Text("clickableName", "rate_us")}));
}

// The crash sink depends on the check completed on the SDK sink. The early line is not queued:
// after the check succeeds, just the second one is there.
TEST_F(AnalyticsControllerTest, CrashReportLinesAreDroppedUntilTheCheckReportsAvailable) {
  Analytics().SendCrashReportLog("ShowSettingsPopup");
  CompleteCheck();
  Analytics().SendCrashReportLog("BuyCarRequest");
  EXPECT_EQ(_crashLog->CrashLines(), (std::vector<std::string>{"BuyCarRequest"}));

  Launch("4");
  CompleteCheck(AnalyticsDependencyStatus::UnavailablePermission);
  Analytics().SendCrashReportLog("BuyCarRequest");
  EXPECT_TRUE(_crashLog->CrashLines().empty());
}

TEST_F(AnalyticsControllerTest, SegmentAndBuyCarReachTheirSinksInRowOrder) {
  CompleteCheck();
  Analytics().SendSegment(417);
  Analytics().BuyCarEvent(6);
  // A segment goes to three destinations, while buying a car leaves out the runtime sink.
  EXPECT_EQ(_journal, (Journal{"runtime:segment", "facebook:segment", "sdk:segment", "facebook:buy_car", "sdk:buy_car"}));
  const AnalyticsParameters segment{Int("segmentId", 417)};
  EXPECT_EQ(_runtimeAnalytics->Events()[0].Parameters, segment);
  EXPECT_EQ(_sdk->Events()[0].Parameters, segment);
  const auto facebook = FacebookEvents();
  ASSERT_EQ(facebook.size(), 2u);
  EXPECT_EQ(facebook[0].Parameters, segment);
  // Facebook gets the segment id twice, as a parameter and as the value to sum, here 417.0.
  EXPECT_EQ(facebook[0].ValueToSum, std::optional<double>(417.0));
  EXPECT_EQ(facebook[1].Parameters, (AnalyticsParameters{Int("carId", 6)}));
  EXPECT_EQ(_sdk->Events()[1].Parameters, (AnalyticsParameters{Int("carId", 6)}));
}

// No check is completed here, so these events don't depend on it. The two-argument
// SendLevelEndEvent reports progression at once, without a frame being run, unlike the delayed
// three-argument overload.
TEST_F(AnalyticsControllerTest, AdvertisingAndProgressionEventsHaveTheirShapes) {
  Analytics().SendAdvertisementEvent("show-interstitial");
  Analytics().SendInterstitialAdShownEvent();
  Analytics().SendRewardedAdShownEvent();
  Analytics().SendInterstitialFailedShowEvent();
  Analytics().SendRewardedAdFailedShowEvent();
  Analytics().SendLevelEndEvent(12, true);
  Analytics().SendLevelEndEvent(13, false);

  ASSERT_EQ(FacebookEvents().size(), 1u);
  EXPECT_EQ(FacebookEvents()[0].Name, "advertisement");
  EXPECT_EQ(FacebookEvents()[0].Parameters, (AnalyticsParameters{Text("state", "show-interstitial")}));

  const auto& events = _progression->Events();
  // Four ad events and two progression events, in the order they were sent.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].Name, "ad");
  // The network name is the one set on the fake mediation in Launch. Shown ads carry it; failed
  // shows leave it out.
  EXPECT_EQ(events[0].Parameters, (AnalyticsParameters{Text("action", "show"), Text("adType", "interstitial"),
                                                       Text("adNetwork", "houseads"),
                                                       Text("placement", "InterstitialPlacement")}));
  EXPECT_EQ(events[1].Parameters, (AnalyticsParameters{Text("action", "show"), Text("adType", "rewarded_video"),
                                                       Text("adNetwork", "houseads"),
                                                       Text("placement", "RewarededPlacement")}));
  EXPECT_EQ(events[2].Parameters, (AnalyticsParameters{Text("action", "failed_show"), Text("adType", "interstitial"),
                                                       Text("placement", "InterstitialPlacement")}));
  EXPECT_EQ(events[3].Parameters, (AnalyticsParameters{Text("action", "failed_show"),
                                                       Text("adType", "rewarded_video"),
                                                       Text("placement", "RewarededPlacement")}));
  EXPECT_EQ(events[4].Name, "progression");
  // The first two parts are the same for both levels; the third appends the level number, so 12
  // gives "Level12".
  EXPECT_EQ(events[4].Parameters, (AnalyticsParameters{Text("status", "complete"), Text("progression01", "W1"),
                                                       Text("progression02", "S1"),
                                                       Text("progression03", "Level12")}));
  EXPECT_EQ(events[5].Parameters, (AnalyticsParameters{Text("status", "fail"), Text("progression01", "W1"),
                                                       Text("progression02", "S1"),
                                                       Text("progression03", "Level13")}));
  // None of these go to the analytics SDK or the runtime service.
  EXPECT_TRUE(_sdk->Events().empty());
  EXPECT_TRUE(_runtimeAnalytics->Events().empty());
}

// Surrounding spaces and a minus sign are accepted. 99999999999 is beyond the 32-bit maximum of
// 2147483647 and gives 0 instead of a wrapped value.
TEST_F(AnalyticsControllerTest, VersionNumberIsAWholeDecimalNumberOrZero) {
  EXPECT_EQ(AnalyticsController::ParseVersionNumber("25"), 25);
  EXPECT_EQ(AnalyticsController::ParseVersionNumber(" 7 "), 7);
  EXPECT_EQ(AnalyticsController::ParseVersionNumber("-3"), -3);
  EXPECT_EQ(AnalyticsController::ParseVersionNumber("1.0.3"), 0);
  EXPECT_EQ(AnalyticsController::ParseVersionNumber("99999999999"), 0);
  EXPECT_EQ(AnalyticsController::ParseVersionNumber(""), 0);
}

// The desktop wiring: real JSON-lines sinks and the local Facebook stand-in share analytics.jsonl.
TEST(AnalyticsDesktopSinksTest, EachSinkWritesOneLinePerEvent) {
  // Declared outside the inner block so that the directory survives the runtime and its file can
  // be read once the sinks are gone.
  AnalyticsTempDir dir;
  {
    platform::Runtime rt(platform::RuntimeOptions{{}, dir.Path()});
    rt.log().SetSink([](platform::LogLevel, std::string_view) {});
    auto sinks = std::make_unique<AnalyticsSinks>();
    using platform::desktop::JsonLinesAnalyticsSink;
    // The second argument is the label that comes back in the "sink" field of each line, which is
    // how the shared file tells the writers apart.
    sinks->AnalyticsSdk = std::make_unique<JsonLinesAnalyticsSink>(dir.Path(), "analytics", rt.mainThread());
    sinks->ProgressionSdk = std::make_unique<JsonLinesAnalyticsSink>(dir.Path(), "progression", rt.mainThread());
    sinks->RuntimeAnalytics = std::make_unique<JsonLinesAnalyticsSink>(dir.Path(), "runtime", rt.mainThread());
    sinks->CrashLog = std::make_unique<JsonLinesAnalyticsSink>(dir.Path(), "crash", rt.mainThread());
    rt.Set<AnalyticsSinks>(std::move(sinks));
    rt.Set<platform::IFacebook>(
        std::make_unique<platform::desktop::LocalFacebook>(dir.Path(), "1", "Player", rt.mainThread()));
    AnalyticsController* analytics = nullptr;
    {
      platform::Runtime::ConstructionScope scope(rt);
      platform::GameObject* object = rt.CreateObject("ControllerManager");
      // No user controller is added; the click and crash calls below work without one.
      auto& hub = object->AddComponent<ControllerManager>();
      analytics = hub.AnalyticsController = &object->AddComponent<AnalyticsController>();
      hub.FacebookController = &object->AddComponent<FacebookController>();
    }
    // Polls until the check has succeeded, for at most 600 frames, or ten simulated seconds. The
    // sleep lets some real time pass between frames as well.
    for (int i = 0; i < 600 && !analytics->IsAnalyticsAvailable(); ++i) {
      rt.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(analytics->IsAnalyticsAvailable());
    analytics->SendClickEvent("store_page");
    analytics->SendCrashReportLog("ShowSupportPopup");
    rt.Quit();
  }
  // There is no fixture here to reset the static pointer, so the test does it itself.
  ControllerManager::Instance = nullptr;

  std::ifstream in(dir.Path() / "analytics.jsonl");
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a malformed line gives a discarded value that is not an object,
    // so the assertion below prints the line instead of the parser throwing.
    auto entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << line;
    EXPECT_TRUE(entry.contains("ts"));
    // Crash entries keep their text under "line", events their name under "event". Missing keys
    // fall back to an empty string.
    std::string what = entry.value("type", "") == "crash_log" ? entry.value("line", "") : entry.value("event", "");
    // Entries of other types are skipped, so they don't affect the comparison.
    if (entry.value("type", "") == "event" || entry.value("type", "") == "crash_log") {
      seen.push_back(entry.value("sink", "") + ":" + what);
    }
  }
  // The order in the file is the order of sending: the click's three destinations, then the crash
  // line.
  EXPECT_EQ(seen, (std::vector<std::string>{"runtime:clicked", "facebook:clicked", "analytics:clicked",
                                            "crash:ShowSupportPopup"}));
}

}  // namespace
}  // namespace orvane

/*
 * Checks how the Facebook controller starts its SDK and what becomes of app events sent before or
 * after that start. Create puts a fake SDK into a bare runtime and then adds the controller, which
 * reacts at once. The fake holds initialisation results back until DeliverPending is called, so a
 * test can look at the state both before and after the answer. Log lines are collected as well,
 * since they tell success from failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "services/FacebookController.h"
#include "support/fakes/FakeFacebook.h"

namespace orvane {
namespace {

using platform::AnalyticsParameters;
using platform::AnalyticsValue;

// Only the SDK start-up and the app-event path; sign-in is tested with its dialogs.
class FacebookControllerTest : public ::testing::Test {
 protected:
  // The two flags must be set before the component is added, because the controller asks the SDK
  // for its state while it is being created.
  void Create(bool alreadyInitialized, bool initializeSucceeds) {
    // The sink swallows the output while the tap still passes each line to the test.
    _runtime.log().SetSink([](platform::LogLevel, std::string_view) {});
    _runtime.log().SetTap([this](platform::LogLevel, std::string_view line) { _lines.emplace_back(line); });
    auto sdk = std::make_unique<fakes::FakeFacebook>();
    sdk->SetInitialized(alreadyInitialized);
    sdk->SetInitializeSucceeds(initializeSucceeds);
    // The runtime takes ownership of the fake; _sdk only borrows it for the checks.
    _sdk = &_runtime.Set<platform::IFacebook>(std::move(sdk));
    _controller = &_runtime.CreateObject("FacebookController")->AddComponent<FacebookController>();
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(_lines.begin(), _lines.end(), line)); }

  platform::Runtime _runtime;
  fakes::FakeFacebook* _sdk = nullptr;
  FacebookController* _controller = nullptr;
  std::vector<std::string> _lines;
};

TEST_F(FacebookControllerTest, InitialisesOnCreationOrActivatesAtOnce) {
  Create(true, true);
  EXPECT_EQ(_sdk->InitializeCount(), 0);
  EXPECT_EQ(_sdk->ActivateCount(), 1);
}

TEST_F(FacebookControllerTest, CreationInitialisesAndActivatesWhenItSucceeds) {
  Create(false, true);
  EXPECT_EQ(_sdk->InitializeCount(), 1);
  EXPECT_EQ(_sdk->ActivateCount(), 0);
  // Activation depends on the answer: the count stays 0 until the pending result is delivered.
  _sdk->DeliverPending();
  EXPECT_EQ(_sdk->ActivateCount(), 1);
  EXPECT_EQ(Count("Succeed to Initialize the Facebook SDK"), 1);
}

TEST_F(FacebookControllerTest, EventBeforeInitialisationWaitsForItsOwnInitialisation) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "succeeds" : "fails");
    _lines.clear();
    // Both passes share one runtime, but each installs a new fake, so the SDK counters and the
    // event list start from zero again.
    Create(false, succeeds);
    const AnalyticsParameters parameters{{"count", AnalyticsValue(std::int64_t{5})}};
    _controller->CustomEvent("InterstitialCount5", parameters);
    _controller->CustomEvent("segment", 12.0f, parameters);
    // Creation started one initialisation, each event one more.
    EXPECT_EQ(_sdk->InitializeCount(), 3);
    EXPECT_TRUE(_sdk->AppEvents().empty());
    _sdk->DeliverPending();
    // Both events are expected in either pass: a failed initialisation still lets them through, in
    // the order they were sent.
    ASSERT_EQ(_sdk->AppEvents().size(), 2u);
    EXPECT_EQ(_sdk->AppEvents()[0].Name, "InterstitialCount5");
    EXPECT_FALSE(_sdk->AppEvents()[0].ValueToSum.has_value());
    EXPECT_EQ(_sdk->AppEvents()[0].Parameters, parameters);
    EXPECT_EQ(_sdk->AppEvents()[1].ValueToSum, std::optional<double>(12.0));
    const char* line = succeeds ? "Succeed to Initialize the Facebook SDK" : "Failed to Initialize the Facebook SDK";
    EXPECT_EQ(Count(line), 3);
    // Each successful answer activates the app once, giving 3 for three initialisations, while
    // failed ones give 0.
    EXPECT_EQ(_sdk->ActivateCount(), succeeds ? 3 : 0);
    // This pass's controller is destroyed and a frame is run before the next pass creates its own.
    _runtime.Destroy(&_controller->gameObject());
    _runtime.Frame(1.0 / 60.0);
  }
}

TEST_F(FacebookControllerTest, EventAfterInitialisationGoesOutAtOnce) {
  Create(true, true);
  _controller->CustomEvent("clicked", {{"clickableName", AnalyticsValue(std::string("audio"))}});
  ASSERT_EQ(_sdk->AppEvents().size(), 1u);
  EXPECT_EQ(_sdk->InitializeCount(), 0);
}

}  // namespace
}  // namespace orvane

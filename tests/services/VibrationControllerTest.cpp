/*
 * Checks which haptic feedback each trigger of the vibration controller produces and which
 * triggers respect the mute setting. VibrationWorld boots the game to its menu and clears the
 * fake's record, so the tests see only their own calls. Feedback is compared as a list of text
 * entries, which also catches extra calls. Input reaches the controller in three ways: direct
 * calls, the gold event and clicks on the menu buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "profile/SettingsController.h"
#include "race/Gold.h"
#include "scenes/MainMenuBuilder.h"
#include "services/VibrationController.h"
#include "support/Harness.h"
#include "support/fakes/FakeAudioDevice.h"
#include "support/fakes/FakeHaptics.h"

namespace orvane {
namespace {

using test::Harness;

struct VibrationWorld {
  Harness h;
  VibrationController* vibration = nullptr;
  SettingsController* settings = nullptr;

  VibrationWorld() {
    h.Boot();
    EXPECT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
    vibration = ControllerManager::Instance->VibrationController;
    settings = ControllerManager::Instance->SettingsController;
    h.Haptics().ClearCalls();
  }
  // MuteVibrate only toggles, so it is called just when the current state differs. Asking for the
  // same state twice thus changes nothing.
  void SetMuted(bool muted) {
    if (settings->IsVibrateMuted() != muted) settings->MuteVibrate();
  }
};

TEST(VibrationController, EachTriggerGivesItsFeedbackAndOnlyTheMarkedOnesObeyTheMute) {
  struct Case {
    const char* name;
    void (VibrationController::*trigger)();
    const char* feedback;
    bool skippedWhenMuted;
  };
  const Case cases[] = {
      {"default", &VibrationController::TriggerDefault, "VibrateDevice", false},
      {"vibrate", &VibrationController::TriggerVibrate, "Vibrate", false},
      {"selection", &VibrationController::TriggerSelection, "Haptic(Selection)", true},
      {"haptic", &VibrationController::TriggerHaptic, "Vibrate(20,80)", true},
      {"success", &VibrationController::TriggerSuccess, "Haptic(Success)", false},
      {"warning", &VibrationController::TriggerWarning, "Haptic(Warning)", false},
      {"failure", &VibrationController::TriggerFailure, "Haptic(Failure)", false},
      {"light", &VibrationController::TriggerLightImpact, "Haptic(LightImpact)", false},
      {"medium", &VibrationController::TriggerMediumImpact, "Haptic(MediumImpact)", true},
      {"heavy", &VibrationController::TriggerHeavyImpact, "Haptic(HeavyImpact)", true},
  };
  VibrationWorld w;
  // The unmuted pass runs first, in the same world, so the second pass also shows that the mute
  // takes effect on a controller already in use.
  for (bool muted : {false, true}) {
    w.SetMuted(muted);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (muted ? " muted" : ""));
      w.h.Haptics().ClearCalls();
      (w.vibration->*c.trigger)();
      // A muted trigger that obeys the setting must leave the list empty; the others must give the
      // same single entry in both passes.
      const std::vector<std::string> expected =
          muted && c.skippedWhenMuted ? std::vector<std::string>{} : std::vector<std::string>{c.feedback};
      EXPECT_EQ(w.h.Haptics().Calls(), expected);
    }
  }
}

TEST(VibrationController, GoldPickedVibratesUnlessMutedWhileACrateAlwaysDoes) {
  VibrationWorld w;
  // The event is static, so it can be raised without any gold in the scene. The controller has
  // already subscribed to it by the time the menu is up.
  Gold::OnGoldPicked.Raise();
  // The same feedback as TriggerHaptic, one of the triggers that obey the mute.
  EXPECT_EQ(w.h.Haptics().Calls(), std::vector<std::string>{"Vibrate(20,80)"});

  w.SetMuted(true);
  w.h.Haptics().ClearCalls();
  Gold::OnGoldPicked.Raise();
  EXPECT_TRUE(w.h.Haptics().Calls().empty());
  w.vibration->TriggerVibrate();  // what a crate calls
  EXPECT_EQ(w.h.Haptics().Calls(), std::vector<std::string>{"Vibrate"});
}

TEST(VibrationController, SetsUpTheHapticEngineWhenCreatedAndReleasesItWhenDeactivated) {
  VibrationWorld w;
  // Exactly one initialisation is expected over the whole boot, scene change included.
  EXPECT_EQ(w.h.Haptics().InitializeCount(), 1);
  EXPECT_TRUE(w.h.Haptics().IsInitialized());
  // Deactivating the object is enough to release the engine; it need not be destroyed.
  w.vibration->gameObject().SetActive(false);
  EXPECT_EQ(w.h.Haptics().ReleaseCount(), 1);
  EXPECT_FALSE(w.h.Haptics().IsInitialized());
}

TEST(VibrationController, TheMenuTogglesReallySilenceSoundAndHaptics) {
  VibrationWorld w;
  w.h.Seconds(2.0);  // the scene fade lets taps through
  ASSERT_TRUE(w.h.Click(MainMenuBuilder::SoundButtonPath));
  EXPECT_FLOAT_EQ(w.h.Audio().GetListenerVolume(), 0.0f);
  ASSERT_TRUE(w.h.Click(MainMenuBuilder::SoundButtonPath));
  EXPECT_FLOAT_EQ(w.h.Audio().GetListenerVolume(), 1.0f);

  ASSERT_TRUE(w.h.Click(MainMenuBuilder::VibrationButtonPath));
  // Drops whatever was recorded up to and including the tap, so the next check sees only the gold.
  w.h.Haptics().ClearCalls();
  Gold::OnGoldPicked.Raise();
  EXPECT_TRUE(w.h.Haptics().Calls().empty());
  // The list is not cleared after this tap, so the single entry expected below also means that
  // unmuting adds no haptic call of its own.
  ASSERT_TRUE(w.h.Click(MainMenuBuilder::VibrationButtonPath));
  Gold::OnGoldPicked.Raise();
  EXPECT_EQ(w.h.Haptics().Calls(), std::vector<std::string>{"Vibrate(20,80)"});
}

}  // namespace
}  // namespace orvane

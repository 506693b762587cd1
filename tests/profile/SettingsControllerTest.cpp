/*
 * Checks how the two mute switches are loaded, toggled and written back through the settings
 * entry. One test walks a start without an entry through toggles, a flush and a relaunch. The
 * other plants a settings entry, with or without its companion, launches and expects either the
 * decoded values or both switches off. In both, the audio device has to follow the audio switch,
 * and a toggle has to leave the plain JSON form with "null" as companion.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

TEST(SettingsController, NoEntryGivesNewSettingsAndTogglesStoreWithoutFlush) {
  ProfileTestWorld world;
  world.Launch();
  SettingsController& settings = world.Settings();
  EXPECT_FALSE(settings.IsAudioMuted());
  EXPECT_FALSE(settings.IsVibrateMuted());
  EXPECT_FALSE(world.Audio().IsMuted());

  settings.MuteAudio();
  EXPECT_TRUE(settings.IsAudioMuted());
  EXPECT_TRUE(world.Audio().IsMuted());
  EXPECT_EQ(world.Prefs().GetString("settings"), R"({"IsAudioMuted":true,"IsVibrateMuted":false})");
  EXPECT_EQ(world.Prefs().GetString("settings_hash"), "null");
  // The entry is already readable through Prefs() but absent from storage, so a toggle alone does
  // not flush.
  EXPECT_FALSE(world.StoredHas("settings"));

  settings.MuteAudio();
  EXPECT_FALSE(settings.IsAudioMuted());
  EXPECT_FALSE(world.Audio().IsMuted());
  EXPECT_EQ(world.Prefs().GetString("settings_hash"), "null");

  settings.MuteVibrate();
  EXPECT_TRUE(settings.IsVibrateMuted());
  EXPECT_FALSE(world.Audio().IsMuted());
  EXPECT_EQ(world.Prefs().GetString("settings"), R"({"IsAudioMuted":false,"IsVibrateMuted":true})");

  // The argument true asks for the flush; without it the relaunch below would find no entry and
  // report vibration as not muted.
  settings.SaveSettings(true);
  world.Launch();
  EXPECT_TRUE(world.Settings().IsVibrateMuted());
  EXPECT_FALSE(world.Settings().IsAudioMuted());
}

TEST(SettingsController, StoredEntriesAreReadAndTheSoundSwitchApplied) {
  struct Case {
    const char* name;
    std::string settings;
    // An absent companion, not the look of the text, is what the encrypted cases have in common,
    // so nullopt must leave the key unwritten.
    std::optional<std::string> hash;
    bool audioMuted;
    bool vibrateMuted;
  };
  const Case cases[] = {
      {"plain with marker", R"({"IsAudioMuted":true,"IsVibrateMuted":true})", "null", true, true},
      {"plain with any companion", R"({"IsAudioMuted":true})", "f00d", true, false},
      {"legacy encrypted", EncryptLegacy(R"({"IsAudioMuted":true,"IsVibrateMuted":false})"), std::nullopt, true, false},
      {"corrupt plain", "{\"IsAudioMuted\":tru", "null", false, false},
      {"wrong member type", R"({"IsAudioMuted":1})", "null", false, false},
      // Used to overflow the stack at every start.
      {"nested too deep", "{\"IsAudioMuted\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "null",
       false, false},
      {"corrupt legacy", "@@not base64@@", std::nullopt, false, false},
      {"legacy with the wrong key", EncryptLegacy(R"({"IsAudioMuted":true})", "Otherpass9"), std::nullopt, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileTestWorld world;
    world.WriteStored([&](platform::PreferenceStore& s) {
      s.SetString("settings", c.settings);
      if (c.hash) s.SetString("settings_hash", *c.hash);
    });
    world.Launch();
    EXPECT_EQ(world.Settings().IsAudioMuted(), c.audioMuted);
    EXPECT_EQ(world.Settings().IsVibrateMuted(), c.vibrateMuted);
    // Reading the flag is not enough: the device has to be switched during launch, before any
    // toggle.
    EXPECT_EQ(world.Audio().IsMuted(), c.audioMuted);

    // The first toggle writes the current form.
    world.Settings().MuteVibrate();
    EXPECT_EQ(world.Prefs().GetString("settings_hash"), "null");
    EXPECT_TRUE(platform::Json::FromJson<TamselSettings>(world.Prefs().GetString("settings")).ok());
  }
}

}  // namespace
}  // namespace orvane::profiletest

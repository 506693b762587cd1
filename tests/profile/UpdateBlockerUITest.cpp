/*
 * Clicks the update button against a fake URL opener and checks the sound callback, the address
 * requested and that a refusal is tolerated.
 */
#include <gtest/gtest.h>

#include "profile/ProfileTestWorld.h"
#include "profile/UpdateBlockerUI.h"
#include "support/fakes/FakeUrlOpener.h"

namespace orvane::profiletest {
namespace {

TEST(UpdateBlockerUI, ClickPlaysTheOpenSoundAndOpensTheStorePage) {
  ProfileTestWorld world;
  world.Launch();
  auto owned = std::make_unique<fakes::FakeUrlOpener>();
  // Taken before the move, which leaves the unique_ptr empty; the reference is how the test still
  // reaches the fake.
  fakes::FakeUrlOpener& opener = *owned;
  world.Runtime().Set<platform::IUrlOpener>(std::move(owned));
  platform::GameObject* overlay = world.Runtime().CreateObject("UpdateBlocker");
  auto& ui = overlay->AddComponent<UpdateBlockerUI>();
  int sounds = 0;
  ui.PlayOpenSound = [&] { ++sounds; };

  ui.OnUpdateButtonClicked();
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{"market://details?id=com.tamsel.peltacup"});

  // A refused address is logged, not thrown.
  opener.SetResult(false);
  ui.OnUpdateButtonClicked();
  // The count of 2 shows that the refused click still reached the opener.
  EXPECT_EQ(opener.Opened().size(), 2u);
}

}  // namespace
}  // namespace orvane::profiletest

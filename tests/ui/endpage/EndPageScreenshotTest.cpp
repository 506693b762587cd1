#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/RenderTestSupport.h"
#include "platform/core/Input.h"
#include "scenes/MainMenuBuilder.h"
#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

// Pictures of the pages for the docs: run by hand with ORVANE_SHOT_DIR set, e.g.
//   ORVANE_SHOT_DIR=docs orvane_tests --gtest_also_run_disabled_tests --gtest_filter='*EndPageShots*'
class EndPageShots : public EndPageFixture {
 protected:
  // As during a race's end: the menu is down.
  void HideMenu() {
    if (platform::GameObject* menu = h.Find("MenuCanvas")) menu->SetActive(false);
  }
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("ORVANE_SHOT_DIR");
    ASSERT_NE(dir, nullptr) << "set ORVANE_SHOT_DIR";
    // The render resolution, which wide screens scale down.
    const int Width = std::max(1, h.runtime().Get<platform::Input>().screenWidth());
    const int Height = std::max(1, h.runtime().Get<platform::Input>().screenHeight());
    const render::Picture picture = RenderPicture(h.runtime(), Width, Height);
    ASSERT_FALSE(picture.empty());
    const std::string error = picture.SavePng(fs::path(dir) / name);
    EXPECT_TRUE(error.empty()) << error;
  }
};

// The store page of the menu, which the end page's scene also holds.
TEST_F(EndPageShots, DISABLED_StorePage) {
  ASSERT_TRUE(h.Click(MainMenuBuilder::StoreTabPath));
  h.Seconds(0.6);
  Shoot("menu-store.png");
}

TEST_F(EndPageShots, DISABLED_Won) {
  HoldVideos();
  HideMenu();
  Open(true, 7, 1250, 7, 3);
  h.Seconds(6.3);
  Shoot("endpage-won.png");
}

TEST_F(EndPageShots, DISABLED_Failed) {
  HoldVideos();
  HideMenu();
  Open(false, 4, 1250, 3, 1);
  h.Seconds(4.6);
  Shoot("endpage-failed.png");
}

TEST_F(EndPageShots, DISABLED_RewardPage) {
  HoldVideos();
  HideMenu();
  Open(true, 5, 1250, 4, 2);
  h.Seconds(3.1 + 3.9);
  Shoot("reward-page.png");
}

}  // namespace
}  // namespace orvane::test

#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "render/RenderTestSupport.h"

namespace orvane::test {

// Renders the runtime's current frame at its render resolution into a PNG through the game's
// renderer; the error text, or empty on success.
inline std::string SaveScreenshot(platform::Runtime& runtime, const std::filesystem::path& file) {
  const int width = std::max(1, runtime.Get<platform::Input>().screenWidth());
  const int height = std::max(1, runtime.Get<platform::Input>().screenHeight());
  const render::Picture picture = RenderPicture(runtime, width, height);
  if (picture.empty()) return "nothing was drawn";
  return picture.SavePng(file);
}

}  // namespace orvane::test

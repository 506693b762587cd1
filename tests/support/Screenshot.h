#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/FontCache.h"
#include "app/OffscreenTarget.h"
#include "app/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace orvane::test {

// Renders the runtime's current frame at its render resolution into a PNG; the error text, or
// empty on success.
inline std::string SaveScreenshot(platform::Runtime& runtime, const std::filesystem::path& file) {
  const int width = std::max(1, runtime.Get<platform::Input>().screenWidth());
  const int height = std::max(1, runtime.Get<platform::Input>().screenHeight());
  app::OffscreenTarget target(width, height);
  if (!target.ok()) return target.error();
  app::FontCache fonts;
  app::SceneRenderer renderer(target.renderer(), fonts);
  renderer.Render(runtime, width, height);
  return target.SavePng(file);
}

}  // namespace orvane::test

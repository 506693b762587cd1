#include "render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gl/SceneRenderer.h"

namespace orvane::test {

render::Picture RenderPicture(platform::Runtime& runtime, int width, int height) {
  // Making a context costs more than a frame: one for the run.
  static std::string why;
  static std::unique_ptr<render::HeadlessRenderer> renderer = render::HeadlessRenderer::Create(why);
  if (!renderer) {
    ADD_FAILURE() << "no headless OpenGL ES 3 context: " << why;
    return {};
  }
  std::string error;
  render::Picture drawn = renderer->Draw(runtime, width, height, error);
  if (drawn.empty()) ADD_FAILURE() << error;
  return drawn;
}

}  // namespace orvane::test

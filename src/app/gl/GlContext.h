#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace orvane::render {

// An OpenGL ES 3.0 context, current on the calling thread: the window's (SDL) or a headless one
// (EGL surfaceless; Mesa's llvmpipe when the machine has no GPU). The renderer draws into
// whatever framebuffer is bound, so both serve the same code.
class GlContext {
 public:
  virtual ~GlContext() = default;
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  virtual bool MakeCurrent() = 0;
  // Shows the window's back buffer; nothing for a headless context.
  virtual void Present() {}
  // The window's drawable size in pixels (0 x 0 headless).
  virtual void DrawableSize(int& width, int& height) const;

  // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6" or similar.
  const std::string& description() const { return _description; }

  // Asks SDL for an ES 3.0 context with a depth buffer; call before the window is created.
  static void RequestWindowAttributes();
  // Null with the reason when no ES 3 context can be made on the window.
  static std::unique_ptr<GlContext> ForWindow(SDL_Window* window, std::string& why);
  // Null with the reason when EGL offers no surfaceless ES 3 context here.
  static std::unique_ptr<GlContext> Headless(std::string& why);

 protected:
  GlContext() = default;
  // Fills the description; false when the context is not ES 3 or better.
  bool Describe(std::string& why);

  std::string _description;
};

}  // namespace orvane::render

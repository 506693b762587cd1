/*
 * Makes an OpenGL ES 3 context in one of two ways, through SDL for a window or through EGL with no
 * surface, and hands both out as the same base class. Either factory creates the context, makes it
 * current and then lets Describe question it, in that order, because GL answers only for a current
 * context. A failure comes back as a null pointer with a sentence in `why`, and a context already
 * made by then is released by its wrapper's destructor.
 */
#include "app/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include "app/gl/Gl.h"

namespace orvane::render {

namespace {

const char* EglErrorName(EGLint code) {
  switch (code) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    default:
      return "EGL error";
  }
}

// eglGetError reports on this thread's latest EGL call and then resets to EGL_SUCCESS, so this
// must run straight after the failing call, with no other EGL call in between.
std::string EglFailure(const char* what) { return std::string(what) + " failed (" + EglErrorName(eglGetError()) + ")"; }

// Owns the SDL context but only borrows the window, which must stay alive for as long as the
// context is made current, presented or measured.
class WindowContext final : public GlContext {
 public:
  WindowContext(SDL_Window* window, SDL_GLContext context) : _window(window), _context(context) {}
  ~WindowContext() override { SDL_GL_DeleteContext(_context); }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(_window, _context) == 0; }
  void Present() override { SDL_GL_SwapWindow(_window); }
  void DrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(_window, &width, &height); }
  bool Check(std::string& why) { return Describe(why); }

 private:
  SDL_Window* _window;
  SDL_GLContext _context;
};

class HeadlessContext final : public GlContext {
 public:
  ~HeadlessContext() override {
    // Open leaves the display unset when it fails before or during eglInitialize; there is nothing
    // to release then.
    if (_display == EGL_NO_DISPLAY) return;
    // Released from the thread first, because EGL puts off destroying a context for as long as it
    // is current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
    // The display is shared by every context of the process: it stays initialised.
  }
  bool MakeCurrent() override { return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE; }

  bool Open(std::string& why) {
    // A null answer means that EGL cannot list client extensions; as an empty string it falls into
    // the refusal below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string clientExtensions = extensions ? extensions : "";
    // The extension list is checked before the function pointer: eglGetProcAddress may return a
    // non-null pointer for a function that EGL does not support, so the pointer alone proves
    // nothing.
    if (clientExtensions.find("EGL_MESA_platform_surfaceless") == std::string::npos) {
      why = "EGL has no surfaceless platform (install Mesa's libegl-mesa0 and libgl1-mesa-dri)";
      return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      why = "EGL lacks eglGetPlatformDisplayEXT";
      return false;
    }
    _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_display == EGL_NO_DISPLAY) {
      why = EglFailure("eglGetPlatformDisplayEXT");
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(_display, &major, &minor)) {
      why = EglFailure("eglInitialize");
      // Forgetting the display keeps the destructor from making EGL calls on one that was never
      // initialised.
      _display = EGL_NO_DISPLAY;
      return false;
    }
    // The bound API is per-thread state that eglCreateContext reads, so it has to be ES before the
    // context is created.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      why = EglFailure("eglBindAPI");
      return false;
    }
    // No surface at all: the frame is a framebuffer object (EGL's default asks for windows).
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, hence the test of the count as well.
    if (!eglChooseConfig(_display, configWanted, &config, 1, &count) || count < 1) {
      why = "EGL offers no OpenGL ES 3 configuration";
      return false;
    }
    const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextWanted);
    if (_context == EGL_NO_CONTEXT) {
      why = EglFailure("eglCreateContext (OpenGL ES 3.0)");
      return false;
    }
    // Describe needs a current context, and this also proves that the driver accepts one without
    // any surface.
    if (!MakeCurrent()) {
      why = EglFailure("eglMakeCurrent with no surface");
      return false;
    }
    return Describe(why);
  }

 private:
  EGLDisplay _display = EGL_NO_DISPLAY;
  EGLContext _context = EGL_NO_CONTEXT;
};

}  // namespace

void GlContext::DrawableSize(int& width, int& height) const {
  width = 0;
  height = 0;
}

// The context must be current. The description is stored before the version is judged, so that the
// refusal can quote it.
bool GlContext::Describe(std::string& why) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!renderer || !version) {
    why = "the GL context answers no version";
    return false;
  }
  _description = std::string(renderer) + ", " + version;
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  // Three tests, since each catches another case: an ES 2 context does not know GL_MAJOR_VERSION,
  // so it raises an error and leaves major at 0, while a desktop 4.6 context has a high enough
  // major but no "OpenGL ES" in its version string.
  if (glGetError() != GL_NO_ERROR || major < 3 || std::string(version).find("OpenGL ES") == std::string::npos) {
    why = "not an OpenGL ES 3 context: " + _description;
    return false;
  }
  return true;
}

// SDL treats the depth and colour sizes as minimums, so the window may get more bits than asked
// for. Results are not looked at here; the ES version is verified later, in ForWindow.
void GlContext::RequestWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The raw context goes into its wrapper at once, so the later failure returns delete it. The swap
// interval comes last because SDL applies it to the current context.
std::unique_ptr<GlContext> GlContext::ForWindow(SDL_Window* window, std::string& why) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    why = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  auto result = std::make_unique<WindowContext>(window, context);
  if (!result->MakeCurrent() || !result->Check(why)) {
    // Check writes its own reason but MakeCurrent does not, so an empty `why` means that SDL has
    // the message. Callers should pass the string in empty.
    if (why.empty()) why = SDL_GetError();
    return nullptr;
  }
  // Vsync; adaptive first, where the driver has it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return result;
}

std::unique_ptr<GlContext> GlContext::Headless(std::string& why) {
  auto result = std::make_unique<HeadlessContext>();
  if (!result->Open(why)) return nullptr;
  return result;
}

}  // namespace orvane::render

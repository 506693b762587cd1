#pragma once

#include <string>

#include "app/gl/Gl.h"
#include "app/gl/Picture.h"

namespace orvane::render {

// An offscreen frame on the current context: colour and depth renderbuffers behind a
// framebuffer object. Headless runs and screenshots draw here; so does a window whose game asked
// for a lower render resolution, before the frame is stretched over it.
class FrameBuffer {
 public:
  FrameBuffer() = default;
  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // Makes (or remakes) the frame at this size; false with the reason.
  bool Resize(int width, int height, std::string& why);
  void Bind() const;
  // Back to the window's own framebuffer.
  static void BindWindow();
  GLuint id() const { return _fbo; }
  int width() const { return _width; }
  int height() const { return _height; }

  // The frame's pixels, top row first.
  Picture Read() const;
  // Copies the frame onto another framebuffer (0 = the window), scaled with bilinear filtering.
  void BlitTo(GLuint target, int width, int height) const;

 private:
  void Release();

  GLuint _fbo = 0;
  GLuint _color = 0;
  GLuint _depth = 0;
  int _width = 0;
  int _height = 0;
};

}  // namespace orvane::render

/*
 * Owns one framebuffer object with its colour and depth storage, made by Resize, drawn into after
 * Bind, and then either read back as a picture or stretched onto another framebuffer. Every call
 * that touches GL, the destructor included, needs the context that made the objects to be current.
 */
#include "app/gl/FrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace orvane::render {

FrameBuffer::~FrameBuffer() { Release(); }

// Zeroing the names and the size makes a second call harmless and marks the frame as absent for
// Resize and Read.
void FrameBuffer::Release() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_color) glDeleteRenderbuffers(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  _fbo = _color = _depth = 0;
  _width = _height = 0;
}

// The old frame is released before the new size is checked, so a failure leaves none at all. A
// remake leaves the new frame bound, but the early return for an unchanged size binds nothing:
// call Bind before drawing.
bool FrameBuffer::Resize(int width, int height, std::string& why) {
  // A zero or negative size becomes one pixel.
  width = std::max(1, width);
  height = std::max(1, height);
  if (_fbo && width == _width && height == _height) return true;
  Release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) {
    why = "a " + std::to_string(width) + "x" + std::to_string(height) + " frame is larger than the GL limit of " +
          std::to_string(maxSize);
    return false;
  }
  glGenFramebuffers(1, &_fbo);
  glGenRenderbuffers(1, &_color);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    why = "the offscreen frame is incomplete (GL status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  _width = width;
  _height = height;
  return true;
}

void FrameBuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }

void FrameBuffer::BindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Gives an empty picture when there is no frame, and otherwise leaves this frame bound for
// reading.
Picture FrameBuffer::Read() const {
  Picture picture;
  if (!_fbo) return picture;
  picture.width = _width;
  picture.height = _height;
  const std::size_t row = static_cast<std::size_t>(_width) * 4;
  std::vector<std::uint8_t> upsideDown(row * static_cast<std::size_t>(_height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  // Rows must be packed tightly to fit the buffer: an alignment of 8 left set elsewhere would pad
  // rows of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
  // GL's rows run bottom-up.
  picture.rgba.resize(upsideDown.size());
  // With a height of 3, picture row 0 comes from GL row 2.
  for (int y = 0; y < _height; ++y) {
    std::memcpy(&picture.rgba[row * static_cast<std::size_t>(y)],
                &upsideDown[row * static_cast<std::size_t>(_height - 1 - y)], row);
  }
  return picture;
}

void FrameBuffer::BlitTo(GLuint target, int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // The scissor box would also cut the blit; the test stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Leaves the target bound for both reading and drawing, so later drawing lands there.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace orvane::render

/*
 * Owns an SDL surface and a software renderer that draws into it, and lets the result be saved,
 * scaled or read by pixel. The constructor leaves a message in _error if either cannot be made.
 * Code that reads pixels calls Finish first, so that queued drawing has reached the surface.
 */
#include "app/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace orvane::app {

OffscreenTarget::OffscreenTarget(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) {
    _error = std::string("cannot create a picture of the screen size: ") + SDL_GetError();
    return;
  }
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    _error = std::string("cannot start the software renderer: ") + SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first because it draws into the surface.
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenTarget::Finish() const {
  // Drawing may still be queued in the renderer; the pixels are read straight from the surface.
  if (_renderer) SDL_RenderFlush(_renderer);
}

std::string OffscreenTarget::SavePng(const std::filesystem::path& file) const {
  if (!_surface) return _error;
  Finish();
  if (IMG_SavePNG(_surface, file.c_str()) != 0) {
    return "cannot write " + file.string() + ": " + IMG_GetError();
  }
  return {};
}

std::string OffscreenTarget::CopyStretched(const OffscreenTarget& source) {
  if (!_surface || !source._surface) return "no picture to copy";
  source.Finish();
  if (SDL_SoftStretchLinear(source._surface, nullptr, _surface, nullptr) != 0) {
    return std::string("cannot scale the picture: ") + SDL_GetError();
  }
  return {};
}

// Outside the picture the result is 0, the same as a fully transparent black pixel. Red is in the
// top byte, so opaque red reads 0xFF0000FF.
unsigned OffscreenTarget::PixelRgba(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  Finish();
  SDL_LockSurface(_surface);
  // pitch is the row length in bytes and may include padding, so the row is found in bytes before
  // the cast to 32-bit pixels.
  const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  SDL_UnlockSurface(_surface);
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, _surface->format, &r, &g, &b, &a);
  return (static_cast<unsigned>(r) << 24) | (static_cast<unsigned>(g) << 16) | (static_cast<unsigned>(b) << 8) | a;
}

}  // namespace orvane::app

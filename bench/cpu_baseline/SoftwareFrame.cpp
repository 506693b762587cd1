/*
 * Draws a frame into a surface in memory and copies it out as RGBA bytes. The constructor builds
 * surface, renderer, fonts and painters in that order and stops at the first SDL failure, leaving
 * the renderer null and a message in the error text. Draw then does nothing.
 */
#include "SoftwareFrame.h"

#include <SDL.h>

#include <algorithm>

#include "TextPainter.h"
#include "UiPainter.h"
#include "WorldPainter.h"
#include "app/gl/FontCache.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace orvane::bench::cpu {

SoftwareFrame::SoftwareFrame(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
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
  _fonts = std::make_unique<render::FontCache>();
  _text = std::make_unique<TextPainter>(_renderer, *_fonts);
  _ui = std::make_unique<UiPainter>(_renderer, *_text);
  _world = std::make_unique<WorldPainter>(_renderer, *_text);
}

SoftwareFrame::~SoftwareFrame() {
  // Textures belong to the renderer: the painters go first.
  _world.reset();
  _ui.reset();
  _text.reset();
  // The renderer draws into the surface, so it is destroyed first.
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareFrame::Draw(platform::Runtime& runtime) {
  if (!_renderer) return;
  // Blend mode and clip are renderer state that lasts between frames, so each frame sets them
  // again.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The world comes first so that the canvases lie over it.
  _world->Draw(runtime, _width, _height);
  if (auto* events = runtime.Find<platform::EventSystem>()) _ui->Draw(events->CollectDrawList(), _height);
  // Ages the cached text lines, once per frame after all text is drawn.
  _text->EndFrame();
  // Drawing may still be queued in the renderer; the frame is done once it is in the surface.
  SDL_RenderFlush(_renderer);
}

render::Picture SoftwareFrame::Read() const {
  render::Picture picture;
  if (!_surface) return picture;
  SDL_RenderFlush(_renderer);
  picture.width = _width;
  picture.height = _height;
  picture.rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
  SDL_LockSurface(_surface);
  for (int y = 0; y < _height; ++y) {
    // The pitch is in bytes and may include padding, so rows are found through it and not through
    // the width.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
    for (int x = 0; x < _width; ++x) {
      Uint8* out =
          &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) *
                        4];
      // Takes the packed pixel apart by the surface format, giving R, G, B, A byte order on any
      // machine.
      SDL_GetRGBA(row[x], _surface->format, &out[0], &out[1], &out[2], &out[3]);
    }
  }
  SDL_UnlockSurface(_surface);
  return picture;
}

}  // namespace orvane::bench::cpu

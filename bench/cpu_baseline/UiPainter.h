#pragma once

#include <SDL.h>

#include <vector>

#include "TriangleBatch.h"
#include "platform/ui/UiDrawItem.h"

namespace orvane::platform {
class Image;
class Text;
}  // namespace orvane::platform

namespace orvane::bench::cpu {

class TextPainter;

// Draws the UI draw list (canvas layers by sort order, back to front) over the world: images as
// flat-coloured shapes (fills included), text through the text painter, masks as clip rectangles.
class UiPainter {
 public:
  UiPainter(SDL_Renderer* renderer, TextPainter& text);

  void Draw(const std::vector<platform::UiDrawItem>& items, int screenHeight);

 private:
  struct Frame;  // maps the element's local rectangle onto the screen
  void DrawImage(const platform::UiDrawItem& item, const platform::Image& image, const Frame& frame);
  void DrawText(const platform::UiDrawItem& item, const platform::Text& text, const Frame& frame);
  void SetClip(const platform::UiDrawItem& item);

  SDL_Renderer* _renderer;
  TextPainter& _text;
  TriangleBatch _batch;
  int _screenHeight = 0;
  bool _clipOn = false;
  SDL_Rect _clip{0, 0, 0, 0};
};

}  // namespace orvane::bench::cpu

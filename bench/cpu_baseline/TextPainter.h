#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/gl/GlyphAtlas.h"
#include "app/gl/TextDrawer.h"
#include "app/gl/UiBatch.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::bench::cpu {

using render::FontCache;

// Draws text with SDL_ttf: lines rendered once in white, kept as textures while they are in use,
// tinted per draw. Layout follows the label's box: alignment, wrapping at the box width, line
// spacing and best fit. Lines are laid out and measured by the GL renderer's text drawer, whose
// atlas and batch stay unused here (nothing of this touches GL).
class TextPainter {
 public:
  using Style = render::TextDrawer::Style;
  // A box on screen by its corners, renderer pixels (y down): top-left, top-right, bottom-left.
  struct Box {
    SDL_FPoint topLeft;
    SDL_FPoint topRight;
    SDL_FPoint bottomLeft;
  };

  TextPainter(SDL_Renderer* renderer, FontCache& fonts);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  void DrawInBox(const std::string& text, const Style& style, const Box& box, SDL_Color color);
  // Text placed by its anchor at a point (world labels), upright.
  void DrawAt(const std::string& text, const Style& style, SDL_FPoint point, SDL_Color color);

  // Drops textures of lines not drawn for a while; call once per frame.
  void EndFrame();

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    long long lastUsed = 0;
  };
  using Key = std::tuple<int, bool, std::string>;

  const Line* GetLine(const std::string& text, int pixelSize, bool bold);
  int ChooseSize(const std::string& text, const Style& style, float width, float height);

  SDL_Renderer* _renderer;
  FontCache& _fonts;
  render::GlyphAtlas _atlas;
  render::UiBatch _batch;
  render::TextDrawer _layout;
  std::map<Key, Line> _lines;
  long long _frame = 0;
};

}  // namespace orvane::bench::cpu

#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/TextAnchor.h"

namespace orvane::render {
class FontCache;
}

namespace orvane::bench::cpu {

using render::FontCache;

// Draws text with SDL_ttf: lines rendered once in white, kept as textures while they are in use,
// tinted per draw. Layout follows the label's box: alignment, wrapping at the box width, line
// spacing and best fit.
class TextPainter {
 public:
  struct Style {
    float pixelSize = 14;  // em size in renderer pixels
    bool bold = false;
    platform::TextAnchor alignment = platform::TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float bestFitMin = 10;
    float bestFitMax = 40;
  };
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

  // Lines as laid out at a size in a box width (no wrapping when width <= 0).
  std::vector<std::string> Layout(const std::string& text, int pixelSize, bool bold, float width, bool wrap);
  // Width and height of the laid-out block.
  SDL_FPoint Measure(const std::vector<std::string>& lines, int pixelSize, bool bold, float lineSpacing);

  // Drops textures of lines not drawn for a while; call once per frame.
  void EndFrame();
  std::size_t cachedLines() const { return _lines.size(); }

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    long long lastUsed = 0;
  };
  using Key = std::tuple<int, bool, std::string>;

  const Line* GetLine(const std::string& text, int pixelSize, bool bold);
  float LineWidth(const std::string& text, int pixelSize, bool bold);
  int ChooseSize(const std::string& text, const Style& style, float width, float height);

  SDL_Renderer* _renderer;
  FontCache& _fonts;
  std::map<Key, Line> _lines;
  long long _frame = 0;
};

}  // namespace orvane::bench::cpu

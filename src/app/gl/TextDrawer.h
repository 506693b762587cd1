#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/TextAnchor.h"
#include "app/gl/UiBatch.h"

namespace orvane::render {

class FontCache;
class GlyphAtlas;

// Lays text out with SDL_ttf's metrics and draws it as glyph quads from the atlas into the UI
// batch. Layout follows the label's box: alignment, wrapping at the box width, line spacing and
// best fit.
class TextDrawer {
 public:
  struct Style {
    float pixelSize = 14;  // em size in frame pixels
    bool bold = false;
    platform::TextAnchor alignment = platform::TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float bestFitMin = 10;
    float bestFitMax = 40;
  };
  // A box on the frame by its corners (pixels, y down): top-left, top-right, bottom-left.
  struct Box {
    Pixel topLeft;
    Pixel topRight;
    Pixel bottomLeft;
  };

  TextDrawer(FontCache& fonts, GlyphAtlas& atlas, UiBatch& batch);

  void DrawInBox(const std::string& text, const Style& style, const Box& box, Rgba8 color);
  // Text placed by its anchor at a point (world labels), upright.
  void DrawAt(const std::string& text, const Style& style, Pixel point, Rgba8 color);

  // Lines as laid out at a size in a box width (no wrapping when width <= 0).
  std::vector<std::string> Layout(const std::string& text, int pixelSize, bool bold, float width, bool wrap);
  // Width and height of the laid-out block.
  Pixel Measure(const std::vector<std::string>& lines, int pixelSize, bool bold, float lineSpacing);

 private:
  float LineWidth(const std::string& text, int pixelSize, bool bold);
  int ChooseSize(const std::string& text, const Style& style, float width, float height);
  void DrawLine(const std::string& text, int pixelSize, bool bold, Pixel origin, Pixel ux, Pixel uy, bool upright,
                Rgba8 color);

  static constexpr std::size_t MaxKeptWidths = 4096;

  FontCache& _fonts;
  GlyphAtlas& _atlas;
  UiBatch& _batch;
  std::unordered_map<std::string, float> _widths;  // line width by text, size and weight
};

}  // namespace orvane::render

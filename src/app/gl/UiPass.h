#pragma once

#include <vector>

#include "platform/ui/UiDrawItem.h"
#include <optional>

#include "app/gl/CoverBand.h"
#include "app/gl/UiBatch.h"

namespace orvane::platform {
class Image;
class Text;
}  // namespace orvane::platform

namespace orvane::render {

class TextDrawer;

// The UI draw list (canvas layers by sort order, back to front) over the world, into the UI
// batch: images as flat-coloured shapes (fills included), text as glyph quads, masks as scissor
// rectangles. Group alpha is already in each item's colour.
class UiPass {
 public:
  UiPass(UiBatch& batch, TextDrawer& text);

  void Draw(const std::vector<platform::UiDrawItem>& items, int screenWidth, int screenHeight);
  // The first row (y down) from which solid plain rectangles of the list (alpha 1, upright,
  // within their masks) cover every row to the bottom; screenHeight when none do. Nothing of
  // the world shows under those rows.
  int SolidCoverFrom(const std::vector<platform::UiDrawItem>& items, int screenWidth, int screenHeight);

 private:
  struct Frame;  // maps the element's local rectangle onto the screen
  void DrawImage(const platform::UiDrawItem& item, const platform::Image& image, const Frame& frame);
  void DrawText(const platform::UiDrawItem& item, const platform::Text& text, const Frame& frame);
  void SetClip(const platform::UiDrawItem& item);
  bool OffScreen(const platform::UiDrawItem& item, int screenWidth) const;

  UiBatch& _batch;
  TextDrawer& _text;
  std::optional<PixelRect> ClipOf(const platform::UiDrawItem& item) const;

  int _screenHeight = 0;
  std::vector<ScreenTriangle> _cover;
};

}  // namespace orvane::render

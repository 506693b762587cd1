/*
 * Turns a string into lines, picks a pixel size for them and hands one textured quad per inked
 * glyph to the UI batch. A boxed label goes through ChooseSize, Layout and Measure before its
 * lines are placed; a label at a point is first given a box of its own size and then takes the
 * same path. Layout, measuring and alignment share one cache of line widths. Nothing reaches the
 * screen here: the quads wait in the batch until it is flushed.
 */
#include "app/gl/TextDrawer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "app/gl/FontCache.h"
#include "app/gl/GlyphAtlas.h"

namespace orvane::render {

using platform::TextAnchor;

namespace {

// The slot counts halves of the free space put before the text: 0 at the left, 1 centred, 2 at the
// right. Callers multiply by it, so the numbers themselves matter.
int HorizontalSlot(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 1;
    default:
      return 2;
  }
}

int VerticalSlot(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 0;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 1;
    default:
      return 2;
  }
}

float Length(Pixel a, Pixel b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

TextDrawer::TextDrawer(FontCache& fonts, GlyphAtlas& atlas, UiBatch& batch)
    : _fonts(fonts), _atlas(atlas), _batch(batch) {}

float TextDrawer::LineWidth(const std::string& text, int pixelSize, bool bold) {
  if (text.empty()) return 0;
  // Shaping a line is the costly part of a label, and the same lines come every frame (best fit
  // measures each at several sizes): widths are kept, and forgotten all at once when too many.
  std::string key = text;
  // The NUL keeps text and size apart: without it "A" at size 14 and "A1" at size 4 would share
  // the key "A14" and one width.
  key.push_back('\0');
  key += std::to_string(pixelSize);
  key.push_back(bold ? 'b' : 'r');
  if (auto it = _widths.find(key); it != _widths.end()) return it->second;
  TTF_Font* font = _fonts.Get(pixelSize, bold);
  if (!font) return 0;
  int w = 0, h = 0;
  // A failed measurement gives 0 but is not stored, so the next call tries again.
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  if (_widths.size() >= MaxKeptWidths) _widths.clear();
  _widths.emplace(std::move(key), static_cast<float>(w));
  return static_cast<float>(w);
}

// Splits at newlines first, then wraps each paragraph by itself. The result has at least one line,
// even for empty text, and a trailing newline yields an empty last line: "a\n" becomes "a" and "".
std::vector<std::string> TextDrawer::Layout(const std::string& text, int pixelSize, bool bold, float width,
                                            bool wrap) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (!wrap || width <= 0 || LineWidth(paragraph, pixelSize, bold) <= width) {
      lines.push_back(paragraph);
    } else {
      // Greedy word wrap; a word wider than the box stays whole on its own line.
      std::string current;
      std::size_t i = 0;
      while (i < paragraph.size()) {
        std::size_t j = paragraph.find(' ', i);
        if (j == std::string::npos) j = paragraph.size();
        const std::string word = paragraph.substr(i, j - i);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // A first word is accepted unmeasured: breaking while the line is still empty would put a
        // blank line before a word that is too wide.
        if (!current.empty() && LineWidth(candidate, pixelSize, bold) > width) {
          lines.push_back(current);
          current = word;
        } else {
          current = candidate;
        }
        // Steps over the one space found. A second space in a row gives an empty word, which keeps
        // the gap inside a line but vanishes at its start.
        i = j + 1;
      }
      lines.push_back(current);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Line steps count between lines only, and the last line adds its full height: three lines with a
// step of 20 and a height of 18 make 20 * 2 + 18 = 58.
Pixel TextDrawer::Measure(const std::vector<std::string>& lines, int pixelSize, bool bold, float lineSpacing) {
  TTF_Font* font = _fonts.Get(pixelSize, bold);
  if (!font) return {0, 0};
  float w = 0;
  for (const auto& line : lines) w = std::max(w, LineWidth(line, pixelSize, bold));
  const float skip = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
  const float h =
      lines.empty() ? 0 : skip * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(font));
  return {w, h};
}

// Best fit is a binary search over whole sizes, laying the text out anew at each because wrapping
// changes with size. It relies on a larger size not fitting where a smaller one fails.
int TextDrawer::ChooseSize(const std::string& text, const Style& style, float width, float height) {
  const int wanted = std::clamp(static_cast<int>(std::lround(style.pixelSize)), FontCache::MinSize, FontCache::MaxSize);
  if (!style.bestFit) return wanted;
  int lo = std::clamp(static_cast<int>(std::floor(style.bestFitMin)), FontCache::MinSize, FontCache::MaxSize);
  // The lower bound is lo, so a maximum set below the minimum narrows the range to one size
  // instead of inverting it.
  int hi = std::clamp(static_cast<int>(std::floor(style.bestFitMax)), lo, FontCache::MaxSize);
  auto fits = [&](int size) {
    const auto lines = Layout(text, size, style.bold, width, style.wrap);
    const Pixel m = Measure(lines, size, style.bold, style.lineSpacing);
    return m.x <= width + 0.5f && m.y <= height + 0.5f;
  };
  // The smallest size is returned even when it does not fit, so the text overflows its box rather
  // than disappearing.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounding up makes the search end: with lo 10 and hi 11 it tries 11, where rounding down
    // would try 10 again and again.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

void TextDrawer::DrawLine(const std::string& text, int pixelSize, bool bold, Pixel origin, Pixel ux, Pixel uy,
                          bool upright, Rgba8 color) {
  TTF_Font* font = _fonts.Get(pixelSize, bold);
  if (!font) return;
  if (upright) {
    // Whole pixels, so the glyphs' texels land on the frame's pixels one to one.
    origin.x = std::floor(origin.x);
    origin.y = std::floor(origin.y);
  }
  // Pen steps by whole advances, as SDL_ttf lays out the lines it measures (no pair kerning),
  // so the drawn line is as wide as the measured one.
  float pen = 0;
  for (char32_t cp : DecodeUtf8(text)) {
    const GlyphAtlas::Glyph* glyph = _atlas.Get(pixelSize, bold, cp);
    if (!glyph) continue;
    if (glyph->inked) {
      const float x0 = pen + static_cast<float>(glyph->left);
      const float x1 = x0 + static_cast<float>(glyph->width);
      const auto y0 = static_cast<float>(glyph->top);
      const float y1 = y0 + static_cast<float>(glyph->height);
      // ux and uy are the box's axes as unit vectors, so the same pen offsets also draw a rotated
      // label.
      auto at = [&](float x, float y) { return Pixel{origin.x + x * ux.x + y * uy.x, origin.y + x * ux.y + y * uy.y}; };
      const Pixel corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
      const Pixel uv[4] = {glyph->uv0, {glyph->uv1.x, glyph->uv0.y}, glyph->uv1, {glyph->uv0.x, glyph->uv1.y}};
      _batch.Quad(corners, uv, color);
    }
    pen += static_cast<float>(glyph->advance);
  }
}

void TextDrawer::DrawInBox(const std::string& text, const Style& style, const Box& box, Rgba8 color) {
  if (text.empty() || color.a == 0 || !_fonts.available()) return;
  const float w = Length(box.topLeft, box.topRight);
  const float h = Length(box.topLeft, box.bottomLeft);
  if (w <= 0.01f && h <= 0.01f && !style.bestFit) {
    // A collapsed box (scaled to zero) shows nothing.
    return;
  }
  const Pixel ux = w > 0 ? Pixel{(box.topRight.x - box.topLeft.x) / w, (box.topRight.y - box.topLeft.y) / w} : Pixel{1, 0};
  const Pixel uy =
      h > 0 ? Pixel{(box.bottomLeft.x - box.topLeft.x) / h, (box.bottomLeft.y - box.topLeft.y) / h} : Pixel{0, 1};
  const bool upright = std::abs(ux.y) < 1e-4f && ux.x > 0 && std::abs(uy.x) < 1e-4f && uy.y > 0;

  const int size = ChooseSize(text, style, w, h);
  TTF_Font* font = _fonts.Get(size, style.bold);
  if (!font) return;
  const auto lines = Layout(text, size, style.bold, w, style.wrap);
  const Pixel block = Measure(lines, size, style.bold, style.lineSpacing);
  const float skip = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  const int hs = HorizontalSlot(style.alignment);
  const int vs = VerticalSlot(style.alignment);
  // A block taller than the box makes this negative for centred and bottom text, which then spills
  // over the top.
  float y = (h - block.y) * 0.5f * static_cast<float>(vs);
  for (const std::string& line : lines) {
    if (!line.empty()) {
      const float lw = LineWidth(line, size, style.bold);
      const float x = (w - lw) * 0.5f * static_cast<float>(hs);
      const Pixel origin{box.topLeft.x + x * ux.x + y * uy.x, box.topLeft.y + x * ux.y + y * uy.y};
      DrawLine(line, size, style.bold, origin, ux, uy, upright, color);
    }
    y += skip;
  }
}

void TextDrawer::DrawAt(const std::string& text, const Style& style, Pixel point, Rgba8 color) {
  Style s = style;
  s.wrap = false;
  s.bestFit = false;
  if (text.empty() || color.a == 0 || !_fonts.available()) return;
  const int size = ChooseSize(text, s, 0, 0);
  const auto lines = Layout(text, size, s.bold, 0, false);
  const Pixel block = Measure(lines, size, s.bold, s.lineSpacing);
  // Anchor the block at the point, then lay it out in a box of its own size.
  const float left = point.x - block.x * 0.5f * static_cast<float>(HorizontalSlot(s.alignment));
  // The anchor says which part of the block sits on the point, so the slot is subtracted: with the
  // point at y 100, a lower anchor puts a block 30 high from 70 to 100.
  const float top = point.y - block.y * 0.5f * static_cast<float>(VerticalSlot(s.alignment));
  s.pixelSize = static_cast<float>(size);
  DrawInBox(text, s, Box{{left, top}, {left + block.x + 1, top}, {left, top + block.y}}, color);
}

}  // namespace orvane::render

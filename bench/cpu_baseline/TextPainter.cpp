/*
 * Draws text as one cached texture per line. DrawInBox chooses a font size, splits the text into
 * lines and places each along the edges of a box that may be rotated; DrawAt builds such a box
 * around a point and passes it on. GetLine marks each line it returns with the current frame
 * number. EndFrame advances that number and drops lines left unused too long, so it has to be
 * called once per frame.
 */
#include "TextPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/gl/FontCache.h"

namespace orvane::bench::cpu {

using platform::TextAnchor;

namespace {

// Lines not drawn for this many frames give their texture back.
constexpr long long KeepUnusedFrames = 90;

// Returns how many halves of the free width go to the left of a line: 0 for left, 1 for centre, 2
// for right.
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

float Length(SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontCache& fonts)
    : _renderer(renderer), _fonts(fonts), _atlas(fonts), _layout(fonts, _atlas, _batch) {}

// Destroys the cached textures, so the renderer must still exist at this point.
TextPainter::~TextPainter() {
  for (auto& [key, line] : _lines) {
    if (line.texture) SDL_DestroyTexture(line.texture);
  }
}

// Without best fit this is the rounded, limited style size and the box plays no part. With it, a
// binary search finds the largest size whose laid-out block fits.
int TextPainter::ChooseSize(const std::string& text, const Style& style, float width, float height) {
  const int wanted = std::clamp(static_cast<int>(std::lround(style.pixelSize)), FontCache::MinSize, FontCache::MaxSize);
  if (!style.bestFit) return wanted;
  int lo = std::clamp(static_cast<int>(std::floor(style.bestFitMin)), FontCache::MinSize, FontCache::MaxSize);
  // Using lo as the lower limit keeps the range valid when the maximum is below the minimum.
  int hi = std::clamp(static_cast<int>(std::floor(style.bestFitMax)), lo, FontCache::MaxSize);
  auto fits = [&](int size) {
    const auto lines = _layout.Layout(text, size, style.bold, width, style.wrap);
    const render::Pixel m = _layout.Measure(lines, size, style.bold, style.lineSpacing);
    return m.x <= width + 0.5f && m.y <= height + 0.5f;
  };
  // The smallest size is returned even if it overflows the box.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounds up so the range always shrinks: with 10 and 11, rounding down would try 10 forever.
    // If 14 is the largest fit in 10 to 20, it tries 15, 12, 13 and 14.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

const TextPainter::Line* TextPainter::GetLine(const std::string& text, int pixelSize, bool bold) {
  // Colour is not part of the key, because one texture serves every colour.
  Key key{pixelSize, bold, text};
  if (auto it = _lines.find(key); it != _lines.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  TTF_Font* font = _fonts.Get(pixelSize, bold);
  // An empty line has no texture; the caller skips drawing it but still moves down.
  if (!font || text.empty()) return nullptr;
  // Rendered in white, since the colour set at drawing time multiplies the texture.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  Line line;
  line.texture = SDL_CreateTextureFromSurface(_renderer, surface);
  line.width = surface->w;
  line.height = surface->h;
  line.lastUsed = _frame;
  SDL_FreeSurface(surface);
  if (!line.texture) return nullptr;
  SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
  // Points into the cache, and EndFrame may erase the entry, so callers must not keep it across
  // frames.
  return &(_lines[key] = line);
}

void TextPainter::DrawInBox(const std::string& text, const Style& style, const Box& box, SDL_Color color) {
  if (text.empty() || color.a == 0 || !_fonts.available()) return;
  const float w = Length(box.topLeft, box.topRight);
  const float h = Length(box.topLeft, box.bottomLeft);
  if (w <= 0.01f && h <= 0.01f && !style.bestFit) {
    // A collapsed box (scaled to zero) shows nothing.
    return;
  }
  // Unit vectors along the top and left edges carry the box's rotation. An edge of zero length
  // falls back to the screen axis and avoids a division by zero.
  const SDL_FPoint ux =
      w > 0 ? SDL_FPoint{(box.topRight.x - box.topLeft.x) / w, (box.topRight.y - box.topLeft.y) / w} : SDL_FPoint{1, 0};
  const SDL_FPoint uy = h > 0
                            ? SDL_FPoint{(box.bottomLeft.x - box.topLeft.x) / h, (box.bottomLeft.y - box.topLeft.y) / h}
                            : SDL_FPoint{0, 1};
  const double angle = std::atan2(ux.y, ux.x) * 180.0 / std::numbers::pi;

  const int size = ChooseSize(text, style, w, h);
  TTF_Font* font = _fonts.Get(size, style.bold);
  if (!font) return;
  const auto lines = _layout.Layout(text, size, style.bold, w, style.wrap);
  const render::Pixel block = _layout.Measure(lines, size, style.bold, style.lineSpacing);
  const float skip = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  const int hs = HorizontalSlot(style.alignment);
  const int vs = VerticalSlot(style.alignment);
  // A block 40 high in a box of 100 starts at 0, 30 or 60. One taller than the box gets a negative
  // start when centred or at the bottom, so it spills over the top.
  float y = (h - block.y) * 0.5f * static_cast<float>(vs);

  for (const std::string& lineText : lines) {
    const Line* line = GetLine(lineText, size, style.bold);
    if (line) {
      const float lw = static_cast<float>(line->width);
      const float lh = static_cast<float>(line->height);
      const float x = (w - lw) * 0.5f * static_cast<float>(hs);
      // SDL turns the rectangle about its centre, so the centre is what gets mapped through the
      // box axes.
      const float cx = box.topLeft.x + (x + lw * 0.5f) * ux.x + (y + lh * 0.5f) * uy.x;
      const float cy = box.topLeft.y + (x + lw * 0.5f) * ux.y + (y + lh * 0.5f) * uy.y;
      const SDL_FRect dst{cx - lw * 0.5f, cy - lh * 0.5f, lw, lh};
      // Set on every draw, because the shared texture still carries the tint of its last use.
      SDL_SetTextureColorMod(line->texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(line->texture, color.a);
      if (std::abs(angle) < 0.01) {
        SDL_RenderCopyF(_renderer, line->texture, nullptr, &dst);
      } else {
        SDL_RenderCopyExF(_renderer, line->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
      }
    }
    // Outside the check above, so blank lines keep their height.
    y += skip;
  }
}

void TextPainter::DrawAt(const std::string& text, const Style& style, SDL_FPoint point, SDL_Color color) {
  Style s = style;
  s.wrap = false;
  s.bestFit = false;
  if (text.empty() || color.a == 0 || !_fonts.available()) return;
  // Wrapping and best fit are off, so the zero width and height have no effect on the size.
  const int size = ChooseSize(text, s, 0, 0);
  const auto lines = _layout.Layout(text, size, s.bold, 0, false);
  const render::Pixel block = _layout.Measure(lines, size, s.bold, s.lineSpacing);
  // Anchor the block at the point, then lay it out in a box of its own size.
  const float left = point.x - block.x * 0.5f * static_cast<float>(HorizontalSlot(s.alignment));
  // With point.y = 100 and a block 40 high, the top is 100, 80 or 60 for upper, middle and lower.
  const float top = point.y - block.y * 0.5f * static_cast<float>(VerticalSlot(s.alignment));
  // Fixes the limited size in the style, so DrawInBox arrives at the same one that was measured
  // here.
  s.pixelSize = static_cast<float>(size);
  DrawInBox(text, s, Box{{left, top}, {left + block.x + 1, top}, {left, top + block.y}}, color);
}

void TextPainter::EndFrame() {
  ++_frame;
  for (auto it = _lines.begin(); it != _lines.end();) {
    // A line last used in frame 10 survives while the counter is at most 100 and goes when it
    // reaches 101.
    if (_frame - it->second.lastUsed > KeepUnusedFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      // erase returns the next entry, so only the other branch advances the iterator.
      it = _lines.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace orvane::bench::cpu

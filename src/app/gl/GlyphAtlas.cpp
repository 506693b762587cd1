/*
 * Turns text into glyph pictures that can be drawn from one texture. Get looks a glyph up by size,
 * weight and code point; on a miss it renders it with SDL_ttf, trims it to its inked box, has
 * Place find room on the current shelf and uploads the coverage. When there is no room, Reset
 * empties the texture and the map and Get tries once more. Init must have run with a GL context
 * current before the first Get, and a Reset ends the life of every glyph pointer handed out
 * earlier.
 */
#include "app/gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "app/gl/FontCache.h"

namespace orvane::render {

namespace {

// The solid block in the top-left corner; glyphs start to its right.
constexpr int WhiteBlock = 4;
// Free texels to the right of and below each glyph, so that linear filtering at an edge does not
// pick up the neighbour.
constexpr int Gap = 1;

}  // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits. For C3 A9
// the lead leaves 0x03, and (0x03 << 6) | 0x29 gives U+00E9.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The text ends inside a sequence: one replacement character stands for whatever remains, and
    // the check keeps the loop below from reading past the end.
    if (i + static_cast<std::size_t>(extra) >= n) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

GlyphAtlas::GlyphAtlas(FontCache& fonts) : _fonts(fonts) {}

GlyphAtlas::~GlyphAtlas() {
  if (_texture) glDeleteTextures(1, &_texture);
}

bool GlyphAtlas::Init(std::string& why) {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (glGetError() != GL_NO_ERROR) {
    why = "cannot make the glyph atlas texture";
    return false;
  }
  Reset();
  // The Reset above was only the first fill, so it is taken out of the count.
  _resets = 0;
  return true;
}

// The middle of the solid block, 2 / 2048 in both directions, where linear filtering reads nothing
// but full texels.
Pixel GlyphAtlas::whiteUv() const {
  const float c = (WhiteBlock * 0.5f) / static_cast<float>(Size);
  return Pixel{c, c};
}

// The hook runs first because pending triangles still refer to the old texels; overwriting those
// before they are drawn would garble the text.
void GlyphAtlas::Reset() {
  if (_beforeReset) _beforeReset();
  _glyphs.clear();
  // Clear the whole texture once, then the solid block.
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(Size) * Size, 0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Size, Size, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  const std::vector<std::uint8_t> white(WhiteBlock * WhiteBlock, 255);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WhiteBlock, WhiteBlock, GL_RED, GL_UNSIGNED_BYTE, white.data());
  // The first shelf begins beside the solid block, at x = 5, and counts the block's 4 rows as its
  // height so far.
  _shelfX = WhiteBlock + Gap;
  _shelfY = 0;
  _shelfHeight = WhiteBlock;
  ++_resets;
}

// Fills a shelf from left to right and opens the next one below the tallest glyph. After a Reset a
// 10 x 20 glyph lands at (5, 0) and moves the pen to x = 16; the next shelf would then start at y
// = 21. A shelf opened just before a false return is not undone, as Get answers with a Reset that
// rewinds it.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + Gap > Size || height + Gap > Size) return false;
  if (_shelfX + width + Gap > Size) {
    _shelfY += _shelfHeight + Gap;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + height + Gap > Size) return false;
  x = _shelfX;
  y = _shelfY;
  _shelfX += width + Gap;
  _shelfHeight = std::max(_shelfHeight, height);
  return true;
}

// The pointer leads into the map: adding glyphs leaves it valid, a Reset does not. Glyphs without
// ink are stored too, so that a space is not examined again on each use.
const GlyphAtlas::Glyph* GlyphAtlas::Get(int pixelSize, bool bold, char32_t codepoint) {
  const auto key = std::make_tuple(pixelSize, bold, codepoint);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
  TTF_Font* font = _fonts.Get(pixelSize, bold);
  if (!font) return nullptr;

  Glyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  const auto cp = static_cast<Uint32>(codepoint);
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) glyph.advance = advance;
  SDL_Surface* rendered = nullptr;
  if (TTF_GlyphIsProvided32(font, cp) && maxx > minx) {
    rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  }
  // A fixed format puts alpha in the top byte of each pixel, where the loop below takes it from.
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (surface && surface->w > 0 && surface->h > 0) {
    // Coverage of the whole line-height picture, then only its inked box goes to the atlas:
    // the empty rows and columns would be blended for nothing.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(surface->w) * surface->h);
    // The box starts inside out, so the first inked pixel sets all four sides; inkX1 still at -1
    // afterwards means that no pixel had ink.
    int inkX0 = surface->w, inkY0 = surface->h, inkX1 = -1, inkY1 = -1;
    SDL_LockSurface(surface);
    for (int row = 0; row < surface->h; ++row) {
      const auto* src =
          reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch);
      for (int col = 0; col < surface->w; ++col) {
        const auto a = static_cast<std::uint8_t>(src[col] >> 24);
        coverage[static_cast<std::size_t>(row) * surface->w + col] = a;
        if (a != 0) {
          inkX0 = std::min(inkX0, col);
          inkX1 = std::max(inkX1, col);
          inkY0 = std::min(inkY0, row);
          inkY1 = std::max(inkY1, row);
        }
      }
    }
    SDL_UnlockSurface(surface);
    const int w = inkX1 - inkX0 + 1;
    const int h = inkY1 - inkY0 + 1;
    int x = 0, y = 0;
    bool placed = false;
    if (inkX1 >= 0) {
      placed = Place(w, h, x, y);
      if (!placed) {
        // The glyph being built is not in the map yet, so it survives the clearing and is stored
        // at the end.
        Reset();
        placed = Place(w, h, x, y);
      }
    }
    if (placed) {
      glBindTexture(GL_TEXTURE_2D, _texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Only the inked box is uploaded, but its rows lie surface->w bytes apart in the coverage
      // buffer. The setting belongs to the context, so it goes back to 0 before another upload
      // relies on it.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->w);
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                      coverage.data() + static_cast<std::size_t>(inkY0) * surface->w + inkX0);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      const float s = 1.0f / static_cast<float>(Size);
      glyph.inked = true;
      glyph.width = w;
      glyph.height = h;
      // A glyph that reaches left of the pen is rendered from its own left edge.
      glyph.left = std::min(0, minx) + inkX0;
      glyph.top = inkY0;
      glyph.uv0 = Pixel{static_cast<float>(x) * s, static_cast<float>(y) * s};
      glyph.uv1 = Pixel{static_cast<float>(x + w) * s, static_cast<float>(y + h) * s};
    }
  }
  if (surface) SDL_FreeSurface(surface);
  return &(_glyphs[key] = glyph);
}

}  // namespace orvane::render

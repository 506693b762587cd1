#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "app/gl/Gl.h"
#include "app/gl/UiBatch.h"

namespace orvane::render {

class FontCache;

// Glyphs rendered once by SDL_ttf (white, coverage in alpha) and packed into one single-channel
// texture in shelves. Its first texels are solid, so plain-colour triangles share the texture
// and the UI stays one batch. When the texture is full it starts over; the caller's pending
// triangles are drawn first (the `beforeReset` hook).
class GlyphAtlas {
 public:
  static constexpr int Size = 2048;

  struct Glyph {
    bool inked = false;  // false for spaces and glyphs the font lacks: nothing to draw
    Pixel uv0, uv1;      // texture corners: top-left, bottom-right
    int width = 0;       // the inked part of the glyph picture, pixels
    int height = 0;
    int left = 0;        // its left edge from the pen position
    int top = 0;         // its top edge below the line's top
    int advance = 0;
  };

  explicit GlyphAtlas(FontCache& fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool Init(std::string& why);
  GLuint texture() const { return _texture; }
  Pixel whiteUv() const;
  void SetBeforeReset(std::function<void()> hook) { _beforeReset = std::move(hook); }

  // Null when the font cannot be opened at this size.
  const Glyph* Get(int pixelSize, bool bold, char32_t codepoint);
  std::size_t glyphCount() const { return _glyphs.size(); }
  int resets() const { return _resets; }

 private:
  struct KeyHash {
    std::size_t operator()(const std::tuple<int, bool, char32_t>& k) const {
      return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(std::get<0>(k)) << 33) ^
                                        (static_cast<std::uint64_t>(std::get<1>(k)) << 32) ^ std::get<2>(k));
    }
  };
  bool Place(int width, int height, int& x, int& y);
  void Reset();

  FontCache& _fonts;
  GLuint _texture = 0;
  std::unordered_map<std::tuple<int, bool, char32_t>, Glyph, KeyHash> _glyphs;
  int _shelfX = 0;
  int _shelfY = 0;
  int _shelfHeight = 0;
  int _resets = 0;
  std::function<void()> _beforeReset;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace orvane::render

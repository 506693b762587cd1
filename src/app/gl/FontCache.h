#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace orvane::render {

// DejaVu Sans (regular and bold) found on the machine at run time, opened once per pixel size.
// No font ships with the game.
class FontCache {
 public:
  static constexpr int MinSize = 4;
  static constexpr int MaxSize = 400;

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Nothing when no usable font file exists (text is then not drawn; the caller logs once).
  TTF_Font* Get(int pixelSize, bool bold);
  bool available() const { return _regular.has_value(); }
  const std::optional<std::filesystem::path>& regularFile() const { return _regular; }
  const std::optional<std::filesystem::path>& boldFile() const { return _bold; }

  static std::optional<std::filesystem::path> FindFont(bool bold);

 private:
  std::optional<std::filesystem::path> _regular;
  std::optional<std::filesystem::path> _bold;
  std::map<std::pair<int, bool>, TTF_Font*> _fonts;
  bool _ttfReady = false;
};

}  // namespace orvane::render

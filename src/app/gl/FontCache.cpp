/*
 * Finds a regular and a bold font file once, at construction, and opens each size and weight the
 * first time Get is asked for it. Opened fonts stay in the map, which owns them until the
 * destructor closes them. Without a font file, or when the font engine fails to start, Get returns
 * null.
 */
#include "app/gl/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace orvane::render {

namespace fs = std::filesystem;

namespace {

// With the error_code form, a path that cannot be examined counts as no file instead of throwing.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Asks fontconfig; the pattern is a constant, never outside input.
std::optional<fs::path> AskFontconfig(bool bold) {
  const char* command =
      bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null" : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
  FILE* pipe = popen(command, "r");
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (out.empty() || !IsFile(out)) return std::nullopt;
  return fs::path(out);
}

}  // namespace

// Looks in the usual folders first, so a process is started for fontconfig only when none of them
// has the file.
std::optional<fs::path> FontCache::FindFont(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts"}) {
    fs::path p = fs::path(dir) / name;
    if (IsFile(p)) return p;
  }
  return AskFontconfig(bold);
}

FontCache::FontCache() {
  if (TTF_Init() != 0) {
    platform::Log::Global().Error(std::string("font engine failed to start: ") + TTF_GetError());
    return;
  }
  _ttfReady = true;
  _regular = FindFont(false);
  _bold = FindFont(true);
  // Either weight stands in for a missing other, so both are set or neither is; Get relies on this
  // when it tests _regular alone.
  if (!_regular && _bold) _regular = _bold;
  if (!_bold) _bold = _regular;
  if (!_regular)
    platform::Log::Global().Error("no DejaVu Sans font found (install fonts-dejavu-core); text is not drawn");
}

// Fonts must be closed before TTF_Quit shuts the library down; null entries come from failed
// opens.
FontCache::~FontCache() {
  for (auto& [key, font] : _fonts) {
    if (font) TTF_CloseFont(font);
  }
  _fonts.clear();
  if (_ttfReady) TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (!_regular) return nullptr;
  // Clamped before the key is made, so sizes 400 and 900 share one entry.
  pixelSize = std::clamp(pixelSize, MinSize, MaxSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  const fs::path& file = bold ? *_bold : *_regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) platform::Log::Global().Error(std::string("cannot open font: ") + TTF_GetError());
  // A failed open is stored as null too, so the same size and weight is neither tried nor logged
  // again.
  _fonts[key] = font;
  return font;
}

}  // namespace orvane::render

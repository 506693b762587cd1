#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::platform {

// A text label drawn in its rectangle. The font file is the front end's business (one UI font;
// fontName picks another when the front end has it).
class Text : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  int fontSize() const { return _fontSize; }
  // At least 1.
  void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  FontStyle fontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style) { _fontStyle = style; }
  bool bold() const { return _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldItalic; }
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
  // Long lines wrap at the rectangle's width, or run past it.
  bool wrap() const { return _wrap; }
  void SetWrap(bool wrap) { _wrap = wrap; }
  // Best fit: the front end shrinks or grows the size within [min, max] to fit the rectangle.
  bool bestFit() const { return _bestFit; }
  int bestFitMinSize() const { return _bestFitMin; }
  int bestFitMaxSize() const { return _bestFitMax; }
  void SetBestFit(bool bestFit, int minSize = 10, int maxSize = 40);
  const std::string& fontName() const { return _fontName; }
  void SetFontName(std::string name) { _fontName = std::move(name); }

 private:
  std::string _text;
  int _fontSize = 14;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  FontStyle _fontStyle = FontStyle::Normal;
  float _lineSpacing = 1.0f;
  bool _wrap = true;
  bool _bestFit = false;
  int _bestFitMin = 10;
  int _bestFitMax = 40;
  std::string _fontName;
};

}  // namespace orvane::platform

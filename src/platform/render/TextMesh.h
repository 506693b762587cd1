#pragma once

#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::platform {

enum class TextAlignment { Left, Center, Right };

// Text standing in the world (the flip bonus label), on the object's x/y plane facing -z.
// One line is lineHeight() world units tall: characterSize x fontSize / 10 (fontSize 0 counts
// as 13); anchor says which point of the text block sits at the object's origin.
class TextMesh : public Renderer {
 public:
  static constexpr int DefaultFontSize = 13;

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  int fontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size < 0 ? 0 : size; }
  float characterSize() const { return _characterSize; }
  void SetCharacterSize(float size) { _characterSize = size; }
  TextAnchor anchor() const { return _anchor; }
  void SetAnchor(TextAnchor anchor) { _anchor = anchor; }
  TextAlignment alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
  FontStyle fontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style) { _fontStyle = style; }
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

  float lineHeight() const;

 private:
  std::string _text;
  Color _color = Color::White();
  int _fontSize = 0;
  float _characterSize = 1.0f;
  TextAnchor _anchor = TextAnchor::MiddleCenter;
  TextAlignment _alignment = TextAlignment::Center;
  FontStyle _fontStyle = FontStyle::Normal;
  float _lineSpacing = 1.0f;
};

}  // namespace orvane::platform

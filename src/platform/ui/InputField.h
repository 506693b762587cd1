#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/IPointerTapHandler.h"
#include "platform/ui/Selectable.h"

namespace orvane::platform {

class Graphic;
class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, EmailAddress, Password };
enum class InputLineType { SingleLine, MultiLine };

// A text entry field. A tap (or Select) focuses it; while focused it takes the text typed each
// frame (Input::inputString), Backspace deletes the last character, Return ends the edit of a
// single-line field (a new line in a multi-line one) and Escape ends it restoring the text it
// had when focused. Tapping elsewhere ends the edit too. Every change of the text raises
// onValueChanged; every end of an edit raises onEndEdit, both with the whole text. Hiding or
// disabling a focused field ends the edit silently (the text stays).
class InputField : public Selectable, public IPointerTapHandler {
 public:
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  void LateUpdate() override;
  void Update() override;
  void OnDisable() override;

  const std::string& text() const { return _text; }
  // Filtered by the content type and the character limit; raises onValueChanged on a change.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  // The label that shows the text, and the graphic shown while the text is empty.
  Text* textComponent() const { return _textComponent.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  // In characters (code points); 0 = no limit. Shortens the current text when lowered.
  int characterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return _contentType; }
  void SetContentType(InputContentType type);
  InputLineType lineType() const { return _lineType; }
  void SetLineType(InputLineType type);
  bool multiLine() const { return _lineType == InputLineType::MultiLine; }
  bool readOnly() const { return _readOnly; }
  void SetReadOnly(bool value) { _readOnly = value; }

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the label shows: the text, or asterisks for a password.
  std::string displayText() const;

  void OnPointerTap(const PointerEvent& event) override;
  bool SelectsOnPress() const override { return true; }
  void OnSelect() override;
  void OnDeselect() override;

 private:
  // The longest acceptable version of `text` (characters the type refuses are dropped).
  std::string Filter(std::string_view text) const;
  bool Accepts(const std::string& current, char32_t ch) const;
  void Deactivate(bool notify);
  void UpdateLabel();

  std::string _text;
  std::string _originalText;
  ObjectRef<Text> _textComponent;
  ObjectRef<Graphic> _placeholder;
  int _characterLimit = 0;
  InputContentType _contentType = InputContentType::Standard;
  InputLineType _lineType = InputLineType::SingleLine;
  bool _readOnly = false;
  bool _focused = false;
};

}  // namespace orvane::platform

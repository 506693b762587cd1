/*
 * A text field's editing logic. Text set by code and text typed by the user both pass character by
 * character through the same acceptance test, which judges each one against the text kept so far.
 * Stored text is UTF-8, so limits, deletion and masking work on code points, not bytes. Focus is a
 * single flag: gaining it remembers the text for Escape and asks for text input, and losing it
 * ends the edit once, whichever of tap, key, deselection or disabling caused it.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace orvane::platform {

namespace {

// Decodes UTF-8; malformed bytes are skipped (typed text comes from outside).
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // The high bits of the first byte give the number of continuation bytes, each of which then
    // adds six bits to the code point.
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      ++i;
      continue;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) break;  // truncated sequence at the end
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      // Only the first byte is dropped, so a valid character starting at the next byte is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Writes the shortest UTF-8 form: U+00E9 is below 0x800 and becomes the two bytes C3 A9.
void Append(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which is one per character.
std::size_t CodePoints(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Removes continuation bytes up to and including the lead byte, so no half character stays behind:
// for C3 A9 both bytes go. Empty text is left as it is.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) return;
  }
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// ---- text ------------------------------------------------------------------------------------

bool InputField::Accepts(const std::string& current, char32_t ch) const {
  if (_characterLimit > 0 && CodePoints(current) >= static_cast<std::size_t>(_characterLimit)) return false;
  // Must come before the control character test, which would refuse the newline in multi-line
  // fields too.
  if (ch == '\n') return multiLine() && _contentType != InputContentType::EmailAddress;
  if (ch < 0x20 || ch == 0x7F) return false;
  switch (_contentType) {
    case InputContentType::Standard:
    case InputContentType::Password:
      return true;
    case InputContentType::IntegerNumber:
      return IsDigit(ch) || (ch == '-' && current.empty());
    case InputContentType::DecimalNumber:
      return IsDigit(ch) || (ch == '-' && current.empty()) ||
             (ch == '.' && current.find('.') == std::string::npos);
    case InputContentType::EmailAddress: {
      if (IsAsciiLetter(ch) || IsDigit(ch)) return true;
      if (ch == '@') return current.find('@') == std::string::npos;
      if (ch == '.') return current.empty() || current.back() != '.';
      static constexpr std::string_view kSpecials = "!#$%&'*+-/=?^_`{|}~";
      // The range check guards the narrowing cast: without it U+0121 would be cut to 0x21 and pass
      // as '!'.
      return ch < 0x80 && kSpecials.find(static_cast<char>(ch)) != std::string_view::npos;
    }
  }
  return false;
}

std::string InputField::Filter(std::string_view text) const {
  std::string out;
  for (char32_t ch : Decode(text)) {
    // Testing against the output rather than the input makes the position rules hold for the
    // result: as a decimal number, "1-2.3.4" becomes "12.34".
    if (Accepts(out, ch)) Append(out, ch);
  }
  return out;
}

void InputField::SetText(std::string_view text) {
  std::string filtered = Filter(text);
  // Compared after filtering, so input that differs only in refused characters raises no event.
  if (filtered == _text) return;
  _text = std::move(filtered);
  UpdateLabel();
  onValueChanged.Raise(_text);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  _text = Filter(text);
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  _textComponent = text ? text->RefAs<Text>() : ObjectRef<Text>();
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  _placeholder = placeholder ? placeholder->RefAs<Graphic>() : ObjectRef<Graphic>();
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = std::max(0, limit);
  // Runs the present text through the new rule: lowering the limit to 3 turns "12345" into "123"
  // and raises onValueChanged. Passing the field's own text is fine because Filter builds a
  // separate string before it is replaced.
  SetText(_text);
}

void InputField::SetContentType(InputContentType type) {
  _contentType = type;
  SetText(_text);
}

void InputField::SetLineType(InputLineType type) {
  _lineType = type;
  SetText(_text);
}

std::string InputField::displayText() const {
  if (_contentType != InputContentType::Password) return _text;
  // One asterisk per code point, so the mask does not grow with characters that take several
  // bytes.
  return std::string(CodePoints(_text), '*');
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent()) label->SetText(displayText());
  if (Graphic* ph = placeholder()) ph->SetEnabled(_text.empty());
}

// ---- focus and typing ------------------------------------------------------------------------

void InputField::ActivateInputField() {
  if (_focused || !isActiveAndEnabled() || !IsInteractable()) return;
  // Set before Select, because OnSelect calls this method again and must find the field already
  // focused.
  _focused = true;
  _originalText = _text;
  runtime().Get<Input>().SetTextInputWanted(true);
  if (!isSelected()) Select();
}

void InputField::DeactivateInputField() { Deactivate(true); }

void InputField::Deactivate(bool notify) {
  // Makes the end of an edit happen once: when Return has ended it, a later deselection raises no
  // second onEndEdit. The flag is also cleared before the handlers run, so one that calls back in
  // returns here.
  if (!_focused) return;
  _focused = false;
  runtime().Get<Input>().SetTextInputWanted(false);
  UpdateLabel();
  if (notify) onEndEdit.Raise(_text);
}

void InputField::OnPointerTap(const PointerEvent&) { ActivateInputField(); }

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { Deactivate(true); }

void InputField::OnDisable() {
  Deactivate(false);
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!_focused) return;
  if (_readOnly || !IsInteractable()) return;
  Input& input = runtime().Get<Input>();
  // The frame's typing is gathered in a copy, so several characters raise onValueChanged once, and
  // a character typed and deleted in the same frame raises nothing.
  std::string edited = _text;
  for (char32_t ch : Decode(input.inputString())) {
    if (ch == '\b') {
      PopCodePoint(edited);
    } else if (ch == '\r' || ch == '\n') {
      if (multiLine() && Accepts(edited, '\n')) edited.push_back('\n');
    } else if (Accepts(edited, ch)) {
      Append(edited, ch);
    }
  }
  if (input.GetKeyDown(KeyCode::Backspace)) PopCodePoint(edited);
  const bool submit = input.GetKeyDown(KeyCode::Return);
  if (submit && multiLine() && Accepts(edited, '\n')) edited.push_back('\n');
  if (edited != _text) {
    _text = std::move(edited);
    UpdateLabel();
    onValueChanged.Raise(_text);
  }
  if (!_focused) return;  // a handler may have ended the edit
  if (input.GetKeyDown(KeyCode::Escape)) {
    // Restored before the edit ends, so onEndEdit carries the old text; onValueChanged comes first
    // if the text had changed.
    SetText(_originalText);
    Deactivate(true);
  } else if (submit && !multiLine()) {
    Deactivate(true);
  }
}

// Reapplied every frame, so label text or a placeholder state set from elsewhere is overwritten
// while the field updates.
void InputField::LateUpdate() { UpdateLabel(); }

}  // namespace orvane::platform

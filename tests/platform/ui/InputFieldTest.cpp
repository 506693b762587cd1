/*
 * Drives a text field as a user would, with taps, queued text and key presses, and checks its
 * text, focus, label, placeholder and notifications. The fixture builds the field and records what
 * it reports in two lists. Queued input is handled when a frame runs, so the helpers for typing
 * and keys run the frames themselves. The field must be clicked into focus before typed text
 * reaches it, while text set from code needs no focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

namespace orvane::platform {
namespace {

class InputFieldTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    // The base comes first: the canvas object used by Box is its work.
    UiFixture::SetUp();
    GameObject* object = Box("Field", canvasObject, 100, 100, 400, 80);
    field = &object->AddComponent<InputField>();
    GameObject* label = runtime.CreateObject("Text", object);
    RectTransform::Of(*label).FillParent();
    text = &label->AddComponent<Text>();
    // Label and placeholder cover the whole field; keeping them out of hit tests lets a tap land
    // on the field's own box.
    text->SetRaycastTarget(false);
    GameObject* hint = runtime.CreateObject("Placeholder", object);
    RectTransform::Of(*hint).FillParent();
    placeholder = &hint->AddComponent<Text>();
    placeholder->SetText("Level");
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->onValueChanged.Add([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.Add([this](std::string s) { ends.push_back(s); });
    Frame();
  }

  void Type(const std::string& utf8) {
    runtime.Get<Input>().AddText(utf8);
    Frame();
  }
  // Press and release each get a frame, so the key is up again before the next call and that one
  // counts as a new press.
  void Key(KeyCode key) {
    Input& input = runtime.Get<Input>();
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    Frame();
  }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  // Each entry is the field's whole text at that moment, not the character typed.
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TapTypeAndReturnEndTheEdit) {
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_TRUE(ui.Click("Canvas/Field"));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(runtime.Get<Input>().textInputWanted());
  Type("4");
  Type("2");
  EXPECT_EQ(changes, (std::vector<std::string>{"4", "42"}));
  EXPECT_EQ(text->text(), "42");
  EXPECT_FALSE(placeholder->enabled());
  // Backspace turns 42 into 4, and the 7 makes it 47.
  Key(KeyCode::Backspace);
  Type("7");
  EXPECT_EQ(field->text(), "47");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"47"}));
  // Not focused: typing goes nowhere.
  Type("9");
  EXPECT_EQ(field->text(), "47");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEditAndEscapeRestores) {
  ui.Click("Canvas/Field");
  Type("abc");
  ui.Tap({900, 900});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));

  ui.Click("Canvas/Field");
  Type("def");
  // Escape brings back the text held when this edit began, abc, and drops what was typed since.
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(ends.back(), "abc");
}

// A limit of 0 means no limit: the standard row keeps all of its eight characters.
struct FilterCase {
  const char* name;
  InputContentType type;
  int limit;
  InputLineType line;
  std::string typed;
  std::string kept;
};

class Filtering : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filtering, KeepsOnlyWhatTheFieldAccepts) {
  const FilterCase& c = GetParam();
  field->SetContentType(c.type);
  field->SetCharacterLimit(c.limit);
  field->SetLineType(c.line);
  ui.Click("Canvas/Field");
  Type(c.typed);
  EXPECT_EQ(field->text(), c.kept);
  // Setting the text from code goes through the same filter.
  field->SetText(c.typed);
  EXPECT_EQ(field->text(), c.kept);
}

// A minus counts only at the start, so -12-3x becomes -123; a second decimal point, a second @ and
// a repeated dot are dropped. The character limit counts code points: two of the two-byte letters
// are kept, four bytes in all. In the last row 0xFF can never occur in UTF-8 and 0xC3 lacks its
// second byte. That literal is split because a hex escape would otherwise take in the b.
INSTANTIATE_TEST_SUITE_P(
    Types, Filtering,
    ::testing::Values(FilterCase{"standard", InputContentType::Standard, 0, InputLineType::SingleLine, "Hi there", "Hi there"},
                      FilterCase{"limit", InputContentType::Standard, 3, InputLineType::SingleLine, "12345", "123"},
                      FilterCase{"limitCountsCharacters", InputContentType::Standard, 2, InputLineType::SingleLine,
                                 "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
                      FilterCase{"integer", InputContentType::IntegerNumber, 0, InputLineType::SingleLine, "-12-3x", "-123"},
                      FilterCase{"decimal", InputContentType::DecimalNumber, 0, InputLineType::SingleLine, "1.2.5", "1.25"},
                      FilterCase{"email", InputContentType::EmailAddress, 0, InputLineType::SingleLine,
                                 "a b@c@d..e", "ab@cd.e"},
                      FilterCase{"singleLineDropsNewlines", InputContentType::Standard, 0, InputLineType::SingleLine,
                                 "a\nb", "ab"},
                      FilterCase{"multiLineKeepsThem", InputContentType::Standard, 0, InputLineType::MultiLine, "a\nb",
                                 "a\nb"},
                      FilterCase{"malformedUtf8Skipped", InputContentType::Standard, 0, InputLineType::SingleLine,
                                 "a\xFF" "b\xC3", "ab"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, CodeChangesNotifyUnlessAskedNotTo) {
  field->SetText("12");
  // Setting the same text again is no change, so the list below holds a single 12.
  field->SetText("12");
  field->SetTextWithoutNotify("34");
  EXPECT_EQ(changes, (std::vector<std::string>{"12"}));
  EXPECT_EQ(field->text(), "34");
  // Password alters only what the label shows, one star for each character of 34.
  field->SetContentType(InputContentType::Password);
  Frame();
  EXPECT_EQ(text->text(), "**");
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeFocused) {
  field->SetInteractable(false);
  EXPECT_FALSE(ui.Click("Canvas/Field"));
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace orvane::platform

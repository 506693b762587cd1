/*
 * Fixes the exact text and the decoding rules of the Json codec. The records below list their
 * fields through the ORVANE_RECORD macros, and that list drives both directions: ToJson writes a
 * record straight to text, while FromJson parses text and fills a freshly constructed record.
 * ToValue and Dump form a second route to text through a tree, and the last test holds both routes
 * to the same bytes. Many expectations compare whole strings, so a change in member order, number
 * format or escaping fails here.
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/RandomRecord.h"

namespace orvane::platform {
namespace {

// The values have gaps and a negative one, so writing an enumerator's position instead of its
// number would show.
enum class Tint { Red = 0, Green = 5, Blue = -2 };

// The defaults are neither zero nor empty, which lets tests tell a member that kept its default
// from one that was cleared.
struct Wheel {
  int Size = 1;
  std::string Tag = "w";
  ORVANE_RECORD(Size, Tag)
};

struct SaltedBase {
  std::string salt;
  ORVANE_RECORD(salt)
};

// Names its direct base in the macro and lists only its own field; salt comes in through the base
// and is written first.
struct MidRecord : SaltedBase {
  int mid = 2;
  ORVANE_RECORD_WITH_BASE(SaltedBase, mid)
};

// Covers the supported field kinds on top of two levels of bases. A field added here must also go
// into the macro list, and the exact text expected in the first test changes with it.
struct Sample : MidRecord {
  int Count = 7;
  std::int64_t Big = 0;
  float Ratio = 0.5f;
  double Precise = 0.25;
  bool Flag = false;
  std::string Name;
  Tint Colour = Tint::Green;
  Wheel Front;
  std::vector<int> Ids;
  std::vector<Wheel> Spares;
  std::optional<std::string> Nick;
  std::vector<std::string> Words;
  ORVANE_RECORD_WITH_BASE(MidRecord, Count, Big, Ratio, Precise, Flag, Name, Colour, Front, Ids, Spares, Nick, Words)
};

// Adds no fields, so the macro gets a base and an empty list.
struct OnlyBase : SaltedBase {
  ORVANE_RECORD_WITH_BASE(SaltedBase)
};

struct Empty {
  ORVANE_RECORD()
};

// Inherits whatever the macro put into SaltedBase. If it were accepted as a record, extra would be
// dropped from the output without an error.
struct ForgotMacro : SaltedBase {
  int extra = 0;
};

struct Numbers {
  int I = 0;
  std::int64_t L = 0;
  std::uint8_t Small = 0;
  float F = 0;
  Tint T = Tint::Red;
  ORVANE_RECORD(I, L, Small, F, T)
};

static_assert(JsonRecord<Sample>);
static_assert(JsonRecord<Empty>);
// A derived type without its own field list must not pass for its base.
static_assert(!JsonRecord<ForgotMacro>);

TEST(JsonCodec, WritesCompactMembersInDeclarationOrderBaseFirst) {
  Sample s;
  s.salt = "123";
  s.Name = "Dr";
  s.Ids = {1, 2};
  s.Spares = {Wheel{3, "x"}};
  s.Words = {"a"};
  // The unset Nick comes out as an empty string, not null, and Colour as its number 5. Fields the
  // test did not set appear with their defaults.
  EXPECT_EQ(Json::ToJson(s),
            R"({"salt":"123","mid":2,"Count":7,"Big":0,"Ratio":0.5,"Precise":0.25,"Flag":false,"Name":"Dr",)"
            R"("Colour":5,"Front":{"Size":1,"Tag":"w"},"Ids":[1,2],"Spares":[{"Size":3,"Tag":"x"}],"Nick":"",)"
            R"("Words":["a"]})");
  EXPECT_EQ(Json::ToJson(OnlyBase{}), R"({"salt":""})");
  EXPECT_EQ(Json::ToJson(Empty{}), "{}");
}

TEST(JsonCodec, PrettyModeIndentsByFourSpaces) {
  Wheel w;
  MidRecord m;
  m.salt = "s";
  EXPECT_EQ(Json::ToJson(w, true), "{\n    \"Size\": 1,\n    \"Tag\": \"w\"\n}");
  Json::Value nested = Json::Value::object();
  nested["a"] = Json::Value::array({1, Json::Value::object({{"b", true}})});
  // An empty array stays on one line as [] even in pretty mode.
  nested["e"] = Json::Value::array();
  EXPECT_EQ(Json::Dump(nested, true),
            "{\n    \"a\": [\n        1,\n        {\n            \"b\": true\n        }\n    ],\n    \"e\": []\n}");
}

// A float is widened to double before it is printed. 0.8f is not exactly 0.8, so its widened value
// needs the digits 0.800000011920929 to read back as the same double.
TEST(JsonCodec, FloatsUseShortestTextOfTheDoubleWidening) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.8f, "0.800000011920929"}, {0.5f, "0.5"}, {3.0f, "3"}, {-0.25f, "-0.25"}, {0.1f, "0.10000000149011612"},
      {1e20f, "100000002004087730000"}, {0.0f, "0"},
  };
  for (const Case& c : cases) {
    Numbers n;
    n.F = c.value;
    std::string text = Json::ToJson(n);
    // T follows F in the record, so the comma marks the end of the number and keeps 0.5 from
    // matching a longer run of digits.
    EXPECT_NE(text.find(std::string("\"F\":") + c.text + ","), std::string::npos) << text;
    auto back = Json::FromJson<Numbers>(text);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.value.F, c.value) << c.text;
  }
  // Whole numbers lose their fraction, and the exponent form starts at 1e21 and below 0.000001.
  // Negative zero keeps its sign.
  Json::Value doubles =
      Json::Value::array({0.1, 3.0, -250.0, 1e21, 1.5e300, -1.5e-7, 0.000001, 123.456, 5e-324, -0.0});
  EXPECT_EQ(Json::Dump(doubles), "[0.1,3,-250,1e+21,1.5e+300,-1.5e-7,0.000001,123.456,5e-324,-0]");
}

// JSON has no NaN, so null stands in for it. The check needs isnan because NaN compares unequal to
// itself.
TEST(JsonCodec, NonFiniteFloatsWriteNullAndReadBackAsNaN) {
  Numbers n;
  n.F = std::nanf("");
  std::string text = Json::ToJson(n);
  EXPECT_NE(text.find("\"F\":null"), std::string::npos) << text;
  auto back = Json::FromJson<Numbers>(text);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(std::isnan(back.value.F));
}

TEST(JsonCodec, EscapesStringsAndRoundTripsThem) {
  Wheel w;
  w.Tag = "a\"b\\c\n\x01\xc3\xa9/";
  std::string text = Json::ToJson(w);
  EXPECT_EQ(text, "{\"Size\":1,\"Tag\":\"a\\\"b\\\\c\\n\\u0001\xc3\xa9/\"}");
  auto back = Json::FromJson<Wheel>(text);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.value.Tag, w.Tag);
  // Invalid UTF-8 cannot be JSON; it is replaced instead of failing the whole record.
  w.Tag = "x\xff";
  // The lone 0xff turns into U+FFFD, which is ef bf bd in UTF-8.
  EXPECT_EQ(Json::ToJson(w), "{\"Size\":1,\"Tag\":\"x\xef\xbf\xbd\"}");
}

TEST(JsonCodec, DecodesWhatItWrites) {
  Sample s;
  s.salt = "42";
  s.mid = -3;
  s.Count = 2147483647;
  // The smallest 64-bit value is built by subtraction because 9223372036854775808 does not fit a
  // signed literal before the minus applies.
  s.Big = -9223372036854775807LL - 1;
  s.Ratio = 0.8f;
  s.Precise = 1.0 / 3.0;
  s.Flag = true;
  s.Name = "Zoë";
  s.Colour = Tint::Blue;
  s.Front = {9, "front"};
  s.Ids = {0, 5, -1};
  s.Spares = {{1, "a"}, {2, "b"}};
  s.Nick = "nick";
  s.Words = {"", "two"};
  std::string text = Json::ToJson(s);
  auto back = Json::FromJson<Sample>(text);
  ASSERT_TRUE(back.ok()) << back.error;
  // Comparing the text covers every listed field at once. The field checks after it catch a
  // mistake that writer and reader might share.
  EXPECT_EQ(Json::ToJson(back.value), text);
  EXPECT_EQ(back.value.Colour, Tint::Blue);
  EXPECT_EQ(back.value.Big, s.Big);
  EXPECT_EQ(back.value.Precise, s.Precise);
  EXPECT_EQ(back.value.Spares[1].Tag, "b");
}

TEST(JsonCodec, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // Front carries only Tag, which shows that defaults also survive inside a nested record.
  auto r = Json::FromJson<Sample>(R"({"Count":3,"Unknown":{"deep":[1,2]},"Front":{"Tag":"t"},"Nick":null})");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.value.Count, 3);
  EXPECT_EQ(r.value.mid, 2);
  EXPECT_EQ(r.value.Ratio, 0.5f);
  EXPECT_EQ(r.value.Colour, Tint::Green);
  EXPECT_EQ(r.value.Front.Size, 1);
  EXPECT_EQ(r.value.Front.Tag, "t");
  EXPECT_FALSE(r.value.Nick.has_value());
  // A string without a value is written as "" and therefore reads back as "".
  auto again = Json::FromJson<Sample>(Json::ToJson(r.value));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value.Nick, std::optional<std::string>(""));
}

// The fraction is dropped before the range check: 2147483647.9 becomes 2147483647 and fits, while
// 2147483648 fails.
TEST(JsonCodec, NumbersIntoIntegerFieldsTruncateTowardZeroOrFail) {
  struct Case {
    const char* json;
    bool ok;
    int i;
    std::int64_t l;
  };
  const Case cases[] = {
      {R"({"I":2.9})", true, 2, 0},
      {R"({"I":-2.9})", true, -2, 0},
      {R"({"I":-0.5})", true, 0, 0},
      {R"({"I":2147483647})", true, 2147483647, 0},
      {R"({"I":-2147483648})", true, -2147483647 - 1, 0},
      {R"({"I":2147483647.9})", true, 2147483647, 0},
      {R"({"I":2147483648})", false, 0, 0},
      {R"({"I":-2147483649})", false, 0, 0},
      {R"({"I":1e10})", false, 0, 0},
      {R"({"I":1.5e300})", false, 0, 0},
      {R"({"L":9223372036854775807})", true, 0, 9223372036854775807LL},
      {R"({"L":-9223372036854775808})", true, 0, -9223372036854775807LL - 1},
      {R"({"L":9223372036854775808})", false, 0, 0},
      {R"({"L":1e19})", false, 0, 0},
      {R"({"Small":255})", true, 0, 0},
      {R"({"Small":256})", false, 0, 0},
      {R"({"Small":-1})", false, 0, 0},
      {R"({"T":-2})", true, 0, 0},
      {R"({"T":1e40})", false, 0, 0},
      {R"({"F":1e39})", false, 0, 0},
  };
  for (const Case& c : cases) {
    auto r = Json::FromJson<Numbers>(c.json);
    EXPECT_EQ(r.ok(), c.ok) << c.json << " " << r.error;
    if (r.ok()) {
      EXPECT_EQ(r.value.I, c.i) << c.json;
      // A detour through double would round 9223372036854775807 up to 9223372036854775808, so the
      // largest value must be read as an integer.
      EXPECT_EQ(r.value.L, c.l) << c.json;
    } else {
      EXPECT_NE(r.error.find("out of range"), std::string::npos) << r.error;
    }
  }
}

// Errors carry the path to the bad value: dots between members, zero-based indexes in brackets.
// Searching with the quotes included keeps 'Ids' from matching 'Ids[1]'. Values are not coerced,
// so 1 is no bool and "7" is no int.
TEST(JsonCodec, WrongMemberTypesNameTheMember) {
  struct Case {
    const char* json;
    const char* member;
  };
  const Case cases[] = {
      {R"({"Count":"7"})", "'Count'"},
      {R"({"Flag":1})", "'Flag'"},
      {R"({"Name":5})", "'Name'"},
      {R"({"Front":[]})", "'Front'"},
      {R"({"Front":{"Size":true}})", "'Front.Size'"},
      {R"({"Ids":{}})", "'Ids'"},
      {R"({"Ids":[1,"2"]})", "'Ids[1]'"},
      {R"({"Spares":[{"Tag":"ok"},{"Tag":[]}]})", "'Spares[1].Tag'"},
      {R"({"salt":false})", "'salt'"},
      {R"({"Colour":"Green"})", "'Colour'"},
      {R"({"Ratio":"0.5"})", "'Ratio'"},
  };
  for (const Case& c : cases) {
    auto r = Json::FromJson<Sample>(c.json);
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_NE(r.error.find(c.member), std::string::npos) << c.json << " -> " << r.error;
  }
}

TEST(JsonCodec, RefusesTextThatIsNotOneJsonObject) {
  // The views with explicit lengths keep their embedded NUL. A parser that stopped there would see
  // a valid {} in the last one and accept it.
  const std::string_view cases[] = {
      std::string_view(), "", "   ", "null", "[]", "[1,2]", "42", "\"text\"", "true", "{", "{\"a\":}", "{} {}",
      "{\"a\":1,}", std::string_view("{\"a\"\0:1}", 8), std::string_view("{}\0{\"Size\":2}", 13),
  };
  for (std::string_view text : cases) {
    auto r = Json::FromJson<Wheel>(text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.value.Size, 1) << "a failed decode still yields a constructed record";
  }
  EXPECT_EQ(Json::FromJson<Wheel>("[1]").error, "not a JSON object");
}

// A member holding ~100k nested arrays used to overflow the stack when the parsed value was copied.
TEST(JsonCodec, RefusesNestingDeeperThanTheLimitInsteadOfCrashing) {
  const std::size_t deep = 100000;
  std::string text = "{\"Tag\":" + std::string(deep, '[') + std::string(deep, ']') + "}";
  auto r = Json::FromJson<Wheel>(text);
  ASSERT_FALSE(r.ok());
  // An array is also the wrong type for Tag, so the message is what proves that the depth limit
  // refused the text.
  EXPECT_NE(r.error.find("nested deeper than 256"), std::string::npos) << r.error;

  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit itself is still allowed; one more level is refused.
  EXPECT_TRUE(Json::Parse(nested(Json::kMaxDepth)).ok());
  EXPECT_FALSE(Json::Parse(nested(Json::kMaxDepth + 1)).ok());
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(Json::Parse("[\"" + std::string(1000, '[') + "\\\"\"]").ok());
}

TEST(JsonCodec, RefusesTextOverTheSizeLimit) {
  // The string alone fills the limit, and the 10 bytes around it push the text over.
  std::string text = "{\"Tag\":\"" + std::string(Json::kMaxTextBytes, 'x') + "\"}";
  auto r = Json::FromJson<Wheel>(text);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("over the limit"), std::string::npos) << r.error;
  // The 100 characters plus 8 bytes of syntax make 108, so text of exactly the limit is accepted.
  EXPECT_TRUE(Json::Parse("{\"a\":\"" + std::string(100, 'x') + "\"}", 100 + 8).ok());
  EXPECT_FALSE(Json::Parse("{\"a\":\"" + std::string(100, 'x') + "\"}", 100).ok());
}

TEST(JsonCodec, ErrorsDoNotQuoteTheInput) {
  // The missing comma puts the error right after the value, where a message that quotes nearby
  // text would reveal it.
  auto r = Json::FromJson<Wheel>(R"({"Tag":"secret-token-value" "Size":1})");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.find("secret"), std::string::npos) << r.error;
}

TEST(JsonCodec, OverwriteFillsOnlyPresentMembersAndKeepsTheRecordOnError) {
  Sample s;
  s.Count = 11;
  s.Name = "kept";
  s.Ids = {4};
  // A nested record is merged too: Front takes the new Size and keeps its Tag.
  ASSERT_TRUE(Json::FromJsonOverwrite(R"({"Name":"new","Front":{"Size":5}})", s).ok());
  EXPECT_EQ(s.Count, 11);
  EXPECT_EQ(s.Name, "new");
  EXPECT_EQ(s.Front.Size, 5);
  EXPECT_EQ(s.Front.Tag, "w");
  EXPECT_EQ(s.Ids, std::vector<int>{4});

  // Count is valid and comes before the bad Ids element. It still stays 11, so nothing reaches the
  // record unless the whole object decodes.
  IoStatus status = Json::FromJsonOverwrite(R"({"Count":1,"Ids":[1,"x"]})", s);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(s.Count, 11);
  EXPECT_EQ(s.Ids, std::vector<int>{4});
  EXPECT_FALSE(Json::FromJsonOverwrite("[]", s).ok());
}

TEST(JsonCodec, ValueHelpersLetCallersMergeBeforeWriting) {
  MidRecord m;
  m.salt = "9";
  Json::Value body = Json::ToValue(m);
  // A new member goes to the end, and the decode below ignores it as unknown.
  body["extra"] = "x";
  EXPECT_EQ(Json::Dump(body), R"({"salt":"9","mid":2,"extra":"x"})");
  auto back = Json::FromValue<MidRecord>(body);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value.salt, "9");
  EXPECT_FALSE(Json::FromValue<MidRecord>(Json::Value::array()).ok());
  auto parsed = Json::Parse(R"({"b":1,"a":2})");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(Json::Dump(parsed.value), R"({"b":1,"a":2})") << "member order is kept";
}

// The direct writer and the tree must agree byte for byte, or saved records would change.
TEST(JsonCodec, DirectWriterGivesTheTreesBytesForRandomRecords) {
  // The fixed seed is meant to repeat the same records, so the index in a failure message can be
  // traced.
  testsupport::RandomRecord random(20261225);
  for (int i = 0; i < 400; ++i) {
    Sample sample;
    random.Fill(sample);
    ASSERT_EQ(Json::ToJson(sample), Json::Dump(Json::ToValue(sample))) << "record " << i;
    Numbers numbers;
    random.Fill(numbers);
    ASSERT_EQ(Json::ToJson(numbers), Json::Dump(Json::ToValue(numbers))) << "record " << i;
  }
  EXPECT_EQ(Json::ToJson(Empty{}), "{}");
  EXPECT_EQ(Json::ToJson(OnlyBase{}), Json::Dump(Json::ToValue(OnlyBase{})));
  // ToJsonInto replaces what the string held instead of appending to it.
  std::string reused = "left over";
  Json::ToJsonInto(Wheel{}, reused);
  EXPECT_EQ(reused, R"({"Size":1,"Tag":"w"})");
}

}  // namespace
}  // namespace orvane::platform

#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/IoResult.h"

// Declares the serialised fields of a record. List every field in declaration order (that is the
// member order of the JSON text) and put the macro last in the record:
//
//   struct User {
//     std::string UserId;
//     int Gold = 50;
//     std::vector<int> CarInventory;
//     ORVANE_RECORD(UserId, Gold, CarInventory)
//   };
//   struct LevelStartRequestDTO : BaseDTO {
//     int levelId = 0;
//     ORVANE_RECORD_WITH_BASE(BaseDTO, levelId)
//   };
//
// The base must itself be a record; its members come first in the text. A derived type that
// does not repeat the macro is refused at compile time rather than silently written as its base.
#define ORVANE_RECORD(...) ORVANE_RECORD_WITH_BASE(void, __VA_ARGS__)

#define ORVANE_RECORD_WITH_BASE(Base, ...)                                          \
 public:                                                                            \
  using OrvaneRecordBase = Base;                                                    \
  auto OrvaneRecordSelf()->decltype(*this);                                         \
  auto OrvaneRecordFields() { return std::tie(__VA_ARGS__); }                       \
  auto OrvaneRecordFields() const { return std::tie(__VA_ARGS__); }                 \
  static constexpr std::string_view OrvaneRecordFieldNames() { return #__VA_ARGS__; }

namespace orvane::platform {

template <class T>
using JsonResult = IoResult<T>;

template <class T>
concept JsonRecord = requires(T& record, const T& constRecord) {
  typename T::OrvaneRecordBase;
  { record.OrvaneRecordSelf() } -> std::same_as<T&>;
  record.OrvaneRecordFields();
  constRecord.OrvaneRecordFields();
  { T::OrvaneRecordFieldNames() } -> std::convertible_to<std::string_view>;
};

// The record codec: one compact JSON object per record, members in declaration order, base
// members first. Field types: bool, integers, float, double, std::string, enums (as integers),
// nested records, std::vector of those, and std::optional<std::string> (no value writes "").
// Decoding never throws: bad text, a non-object, a member of the wrong type or a number out of
// the field's range give an error naming the member; unknown members are ignored and missing
// ones keep the value the record is constructed with. A JSON number read into an integer field
// is truncated toward zero.
class Json {
 public:
  using Value = nlohmann::ordered_json;

  Json() = delete;

  // Compact text is written straight from the field list, without building a Value; it is
  // byte for byte Dump(ToValue(record)).
  template <class T>
  static std::string ToJson(const T& record, bool pretty = false) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    if (pretty) return Dump(ToValue(record), true);
    std::string out;
    ToJsonInto(record, out);
    return out;
  }

  // The compact text into `out`, replacing what it held but keeping its buffer.
  template <class T>
  static void ToJsonInto(const T& record, std::string& out) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    out.clear();
    Write(out, record);
  }

  // The record as a JSON object, for callers that merge or sign bodies; write it with Dump.
  template <class T>
  static Value ToValue(const T& record) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    Value object = Value::object();
    EncodeMembers(record, object);
    return object;
  }

  template <class T>
  static JsonResult<T> FromJson(std::string_view text) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    JsonResult<Value> parsed = Parse(text);
    if (!parsed.ok()) return JsonResult<T>::Failure(std::move(parsed.error));
    return FromValue<T>(parsed.value);
  }

  template <class T>
  static JsonResult<T> FromValue(const Value& value) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    JsonResult<T> result;
    std::string error = DecodeTopLevel(value, result.value);
    // A failed decode hands back a freshly constructed record, not a half-filled one.
    if (!error.empty()) return JsonResult<T>::Failure(std::move(error));
    return result;
  }

  // Like FromJson, but a member that does not decode (wrong type, out of range) keeps the value
  // the record is constructed with instead of failing the whole record; the error of each such
  // member ("member 'Gold': expected a number") is added to `skipped`. Text that does not parse
  // or is not an object still fails.
  template <class T>
  static JsonResult<T> FromJsonKeepingGoodMembers(std::string_view text, std::vector<std::string>& skipped) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    JsonResult<Value> parsed = Parse(text);
    if (!parsed.ok()) return JsonResult<T>::Failure(std::move(parsed.error));
    if (!parsed.value.is_object()) return JsonResult<T>::Failure("not a JSON object");
    JsonResult<T> result;
    ForEachField(result.value, [&](std::string_view name, auto& field) {
      auto it = parsed.value.find(name);
      if (it == parsed.value.end()) return;
      auto decoded = field;
      std::string path(name);
      std::string message;
      if (Decode(*it, decoded, path, message)) {
        field = std::move(decoded);
      } else {
        skipped.push_back("member '" + path + "': " + message);
      }
    });
    return result;
  }

  // Fills an existing record: members found overwrite fields, missing ones stay as they are. On
  // an error the record is left unchanged.
  template <class T>
  static IoStatus FromJsonOverwrite(std::string_view text, T& record) {
    static_assert(JsonRecord<T>, "declare the record's fields with ORVANE_RECORD");
    JsonResult<Value> parsed = Parse(text);
    if (!parsed.ok()) return IoStatus::Failure(std::move(parsed.error));
    T copy = record;
    std::string error = DecodeTopLevel(parsed.value, copy);
    if (!error.empty()) return IoStatus::Failure(std::move(error));
    record = std::move(copy);
    return IoStatus::Success();
  }

  // Compact text, or indented by four spaces. Doubles are written as the shortest decimal that
  // reads back to the same double (3.0 -> 3, 0.8f -> 0.800000011920929); non-finite ones as null.
  static std::string Dump(const Value& value, bool pretty = false);
  // Parses any JSON text; the error gives the byte offset, never the text itself. Every text the
  // game reads comes from outside (disk, network), so it is refused beyond kMaxTextBytes or nested
  // deeper than kMaxDepth: a deep value would overflow the stack when copied or decoded.
  static JsonResult<Value> Parse(std::string_view text);
  static JsonResult<Value> Parse(std::string_view text, std::size_t maxBytes);

  static constexpr std::size_t kMaxDepth = 256;
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

 private:
  template <class V>
  struct IsVector : std::false_type {};
  template <class E, class A>
  struct IsVector<std::vector<E, A>> : std::true_type {};

  template <class V>
  static constexpr bool IsOptionalString = std::is_same_v<V, std::optional<std::string>>;

  template <class V>
  static constexpr bool DependentFalse = false;

  static constexpr std::size_t CountFieldNames(std::string_view list) {
    if (list.empty()) return 0;
    std::size_t count = 1;
    for (char c : list) {
      if (c == ',') ++count;
    }
    return count;
  }

  template <std::size_t N>
  static constexpr std::array<std::string_view, N> SplitFieldNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
      if (i == list.size() || list[i] == ',') {
        std::string_view name = list.substr(start, i - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (index < N) names[index] = name;
        ++index;
        start = i + 1;
      }
    }
    return names;
  }

  // Calls f(name, field) for every field, base-most record first.
  template <class R, class F>
  static void ForEachField(R& record, F&& f) {
    using Plain = std::remove_const_t<R>;
    using Base = typename Plain::OrvaneRecordBase;
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, Plain>, "ORVANE_RECORD_WITH_BASE names a type that is not a base");
      static_assert(JsonRecord<Base>, "the base of a record must itself be a record");
      using BaseRef = std::conditional_t<std::is_const_v<R>, const Base&, Base&>;
      ForEachField(static_cast<BaseRef>(record), f);
    }
    auto fields = record.OrvaneRecordFields();
    constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
    static_assert(CountFieldNames(Plain::OrvaneRecordFieldNames()) == count,
                  "ORVANE_RECORD takes plain field names");
    [[maybe_unused]] static constexpr std::array<std::string_view, count> names =
        SplitFieldNames<count>(Plain::OrvaneRecordFieldNames());
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (f(names[I], std::get<I>(fields)), ...);
    }(std::make_index_sequence<count>{});
  }

  template <class R>
  static void EncodeMembers(const R& record, Value& object) {
    ForEachField(record, [&](std::string_view name, const auto& field) {
      object[std::string(name)] = Encode(field);
    });
  }

  // The writing primitives Dump uses, shared with the direct writer so both give the same bytes.
  static void AppendSigned(std::string& out, std::int64_t value);
  static void AppendUnsigned(std::string& out, std::uint64_t value);
  static void AppendDouble(std::string& out, double value);
  static void AppendString(std::string& out, std::string_view text);

  template <class I>
  static void AppendInteger(std::string& out, I value) {
    if constexpr (std::is_signed_v<I>) {
      AppendSigned(out, static_cast<std::int64_t>(value));
    } else {
      AppendUnsigned(out, static_cast<std::uint64_t>(value));
    }
  }

  // What goes before each member of a record type: '{' or ',', the quoted name and ':'. Made once
  // per type with the same string writer; the names do not depend on the values.
  template <class R>
  static const std::vector<std::string>& MemberKeys(const R& record) {
    static const std::vector<std::string> keys = [&record] {
      std::vector<std::string> made;
      ForEachField(record, [&](std::string_view name, const auto&) {
        std::string key(1, made.empty() ? '{' : ',');
        AppendString(key, name);
        key += ':';
        made.push_back(std::move(key));
      });
      return made;
    }();
    return keys;
  }

  // Compact text of one field, the same as Dump(Encode(v)).
  template <class V>
  static void Write(std::string& out, const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<V>) {
      AppendInteger(out, static_cast<std::underlying_type_t<V>>(v));
    } else if constexpr (std::is_integral_v<V>) {
      AppendInteger(out, v);
    } else if constexpr (std::is_floating_point_v<V>) {
      AppendDouble(out, static_cast<double>(v));
    } else if constexpr (std::is_same_v<V, std::string>) {
      AppendString(out, v);
    } else if constexpr (IsOptionalString<V>) {
      AppendString(out, v ? std::string_view(*v) : std::string_view());
    } else if constexpr (JsonRecord<V>) {
      const std::vector<std::string>& keys = MemberKeys(v);
      if (keys.empty()) {
        out += "{}";
        return;
      }
      std::size_t index = 0;
      ForEachField(v, [&](std::string_view, const auto& field) {
        out += keys[index++];
        Write(out, field);
      });
      out += '}';
    } else if constexpr (IsVector<V>::value) {
      static_assert(!IsVector<typename V::value_type>::value, "nested lists are not a record field type");
      out += '[';
      bool first = true;
      for (const auto& element : v) {
        if (!first) out += ',';
        first = false;
        Write<typename V::value_type>(out, element);
      }
      out += ']';
    } else {
      static_assert(DependentFalse<V>, "unsupported record field type");
    }
  }

  template <class V>
  static Value Encode(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      return Value(v);
    } else if constexpr (std::is_enum_v<V>) {
      return Value(static_cast<std::underlying_type_t<V>>(v));
    } else if constexpr (std::is_integral_v<V>) {
      return Value(v);
    } else if constexpr (std::is_floating_point_v<V>) {
      return Value(static_cast<double>(v));
    } else if constexpr (std::is_same_v<V, std::string>) {
      return Value(v);
    } else if constexpr (IsOptionalString<V>) {
      return Value(v.value_or(std::string()));
    } else if constexpr (JsonRecord<V>) {
      Value object = Value::object();
      EncodeMembers(v, object);
      return object;
    } else if constexpr (IsVector<V>::value) {
      static_assert(!IsVector<typename V::value_type>::value, "nested lists are not a record field type");
      Value array = Value::array();
      for (const auto& element : v) array.push_back(Encode<typename V::value_type>(element));
      return array;
    } else {
      static_assert(DependentFalse<V>, "unsupported record field type");
    }
  }

  template <class R>
  static std::string DecodeTopLevel(const Value& value, R& record) {
    if (!value.is_object()) return "not a JSON object";
    std::string path;
    std::string message;
    if (DecodeMembers(value, record, path, message)) return {};
    return "member '" + path + "': " + message;
  }

  // On failure `path` names the offending member and `message` says what was wrong.
  template <class R>
  static bool DecodeMembers(const Value& object, R& record, std::string& path, std::string& message) {
    bool ok = true;
    ForEachField(record, [&](std::string_view name, auto& field) {
      if (!ok) return;
      auto it = object.find(name);
      if (it == object.end()) return;
      std::size_t mark = path.size();
      if (!path.empty()) path += '.';
      path += name;
      ok = Decode(*it, field, path, message);
      if (ok) path.resize(mark);
    });
    return ok;
  }

  template <class V>
  static bool Decode(const Value& j, V& out, std::string& path, std::string& message) {
    if constexpr (std::is_same_v<V, bool>) {
      if (!j.is_boolean()) return Fail(message, "expected true or false");
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<V>) {
      std::underlying_type_t<V> raw{};
      if (!DecodeInteger(j, raw, message)) return false;
      out = static_cast<V>(raw);
      return true;
    } else if constexpr (std::is_integral_v<V>) {
      return DecodeInteger(j, out, message);
    } else if constexpr (std::is_floating_point_v<V>) {
      return DecodeFloating(j, out, message);
    } else if constexpr (std::is_same_v<V, std::string>) {
      // A null string reads as empty, the same as a string without a value is written.
      if (j.is_null()) {
        out.clear();
        return true;
      }
      if (!j.is_string()) return Fail(message, "expected a string");
      out = j.get_ref<const std::string&>();
      return true;
    } else if constexpr (IsOptionalString<V>) {
      if (j.is_null()) {
        out.reset();
        return true;
      }
      if (!j.is_string()) return Fail(message, "expected a string");
      out = j.get_ref<const std::string&>();
      return true;
    } else if constexpr (JsonRecord<V>) {
      if (!j.is_object()) return Fail(message, "expected an object");
      return DecodeMembers(j, out, path, message);
    } else if constexpr (IsVector<V>::value) {
      using Element = typename V::value_type;
      static_assert(!IsVector<Element>::value, "nested lists are not a record field type");
      if (!j.is_array()) return Fail(message, "expected an array");
      V decoded;
      decoded.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        Element element{};
        std::size_t mark = path.size();
        path += '[';
        path += std::to_string(i);
        path += ']';
        if (!Decode(j[i], element, path, message)) return false;
        path.resize(mark);
        decoded.push_back(std::move(element));
      }
      out = std::move(decoded);
      return true;
    } else {
      static_assert(DependentFalse<V>, "unsupported record field type");
    }
  }

  static bool Fail(std::string& message, const char* text) {
    message = text;
    return false;
  }

  // std::in_range refuses character types; records may still hold them as small numbers.
  template <class I, class V>
  static constexpr bool Fits(V v) {
    if constexpr (std::is_signed_v<V>) {
      if (v < 0) {
        return std::is_signed_v<I> && static_cast<std::int64_t>(v) >= static_cast<std::int64_t>(std::numeric_limits<I>::min());
      }
    }
    return static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
  }

  template <class I>
  static bool DecodeInteger(const Value& j, I& out, std::string& message) {
    switch (j.type()) {
      case Value::value_t::number_integer: {
        auto v = j.get<std::int64_t>();
        if (!Fits<I>(v)) return Fail(message, "number out of range");
        out = static_cast<I>(v);
        return true;
      }
      case Value::value_t::number_unsigned: {
        auto v = j.get<std::uint64_t>();
        if (!Fits<I>(v)) return Fail(message, "number out of range");
        out = static_cast<I>(v);
        return true;
      }
      case Value::value_t::number_float: {
        double t = std::trunc(j.get<double>());
        // Both bounds are powers of two (or zero), so the comparison is exact.
        const double low = static_cast<double>(std::numeric_limits<I>::min());
        const double high = std::ldexp(1.0, std::numeric_limits<I>::digits);
        if (!(t >= low && t < high)) return Fail(message, "number out of range");
        out = static_cast<I>(t);
        return true;
      }
      default:
        return Fail(message, "expected a number");
    }
  }

  template <class F>
  static bool DecodeFloating(const Value& j, F& out, std::string& message) {
    switch (j.type()) {
      case Value::value_t::number_integer:
        out = static_cast<F>(j.get<std::int64_t>());
        return true;
      case Value::value_t::number_unsigned:
        out = static_cast<F>(j.get<std::uint64_t>());
        return true;
      case Value::value_t::number_float: {
        double d = j.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
          return Fail(message, "number out of range");
        }
        out = static_cast<F>(d);
        return true;
      }
      case Value::value_t::null:
        // Non-finite values are written as null; read them back as NaN rather than refuse.
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
      default:
        return Fail(message, "expected a number");
    }
  }
};

}  // namespace orvane::platform

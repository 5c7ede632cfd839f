/*
 * Turns C++ values into JSON and back, with the codec picked at compile time from the type.
 * write_json and read_json_from hand a value to its JsonCodec, and the container codecs call them
 * again for their elements, so nested types recurse through the same two functions. Types with a
 * json_form go on to the write_form and read_form overloads, chosen by whether the form is a
 * record, an enum or a tagged one. A read returns false on failure and leaves the error in the
 * source; the target may then be partly filled, so callers should drop it.
 */
#pragma once
// JsonCodec<T>: how each type is written and read. One decoder per type serves
// both sources (JsonTextReader for files, JsonValueReader for parsed values);
// where the two differ the source decides (json_source.hpp).
//
// Built in: bool, std::string, integers (u8..u64, i8..i64), float, double,
// nlohmann::json (written with sorted keys), std::optional, std::vector and
// SharedList (both a JSON array),
// std::map from std::string or from a plain enum, std::pair (an array of two),
// and every type with a json_form (records, plain enums, enums tagged on
// "kind"; see json_form.hpp). The entry points are in json_io.hpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"
#include "base/shared_list.hpp"
#include "platform/json/json_read_messages.hpp"
#include "platform/json/json_source.hpp"
#include "platform/json/json_value_writer.hpp"
#include "platform/json/json_writer.hpp"

namespace vorin {

// The general template is only declared, so using a type without a codec fails to compile. Enable
// lets a specialisation cover a whole family of types through enable_if or void_t; two families
// that both match one type would be ambiguous.
template <class T, class Enable = void>
struct JsonCodec;

template <class T>
void write_json(JsonWriter& writer, const T& value) {
  JsonCodec<T>::write(writer, value);
}

template <class Source, class T>
bool read_json_from(Source& source, T& out) {
  return JsonCodec<T>::read(source, out);
}

// ---------------------------------------------------------------- scalars

template <>
struct JsonCodec<bool> {
  static void write(JsonWriter& w, bool value) { w.write_bool(value); }
  template <class S>
  static bool read(S& src, bool& out) {
    return src.read_bool(out, "a boolean");
  }
};

template <>
struct JsonCodec<std::string> {
  static void write(JsonWriter& w, const std::string& value) { w.write_string(value); }
  template <class S>
  static bool read(S& src, std::string& out) {
    return src.read_string(out, "a string");
  }
};

// The name comes from signedness and width, not from the C++ spelling, so two types of the same
// size and sign, such as int and a 32-bit long, give the same error text.
template <class T>
constexpr std::string_view json_integer_name() {
  if constexpr (std::is_signed_v<T>) {
    return sizeof(T) == 1 ? "i8" : sizeof(T) == 2 ? "i16" : sizeof(T) == 4 ? "i32" : "i64";
  } else {
    return sizeof(T) == 1 ? "u8" : sizeof(T) == 2 ? "u16" : sizeof(T) == 4 ? "u32" : "u64";
  }
}

// bool has its own codec, and the character types are left out because std::in_range, which the
// reader below uses, does not accept them. signed char and unsigned char stay in as the 8-bit
// integers.
template <class T>
inline constexpr bool is_json_integer = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                        !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
                                        !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                                        !std::is_same_v<T, wchar_t>;

template <class T>
struct JsonCodec<T, std::enable_if_t<is_json_integer<T>>> {
  static void write(JsonWriter& w, T value) {
    if constexpr (std::is_signed_v<T>) {
      w.write_int(value);
    } else {
      w.write_uint(value);
    }
  }
  template <class S>
  static bool read(S& src, T& out) {
    constexpr std::string_view name = json_integer_name<T>();
    JsonNumber n;
    if (!src.read_number(n, name)) return false;
    const bool whole = n.kind != JsonNumber::Kind::floating;
    const bool is_unsigned = n.kind == JsonNumber::Kind::unsigned_integer;
    // The number is checked in the signedness it was read with, before any cast, so nothing wraps.
    // For a u8, 255 is stored, while 300 and -1 fail as invalid values. A floating number such as
    // 1.0 is refused as a wrong type even though its value is whole.
    if (whole && (is_unsigned ? std::in_range<T>(n.u) : std::in_range<T>(n.i))) {
      out = is_unsigned ? static_cast<T>(n.u) : static_cast<T>(n.i);
      return true;
    }
    const std::string found = describe_json_number(n);
    src.fail(whole ? invalid_value_message(found, name) : invalid_type_message(found, name));
    src.fix_position();
    return false;
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void write(JsonWriter& w, T value) {
    if constexpr (std::is_same_v<T, float>) {
      w.write_float(value);
    } else {
      w.write_double(static_cast<double>(value));
    }
  }
  template <class S>
  static bool read(S& src, T& out) {
    JsonNumber n;
    if (!src.read_number(n, std::is_same_v<T, float> ? "f32" : "f64")) return false;
    // Whole numbers are accepted for floating members too, so 3 reads as 3.0. The cast may round:
    // 16777217 read into a float becomes 16777216, and this is no error.
    switch (n.kind) {
      case JsonNumber::Kind::unsigned_integer: out = static_cast<T>(n.u); break;
      case JsonNumber::Kind::signed_integer: out = static_cast<T>(n.i); break;
      case JsonNumber::Kind::floating: out = static_cast<T>(n.f); break;
    }
    return true;
  }
};

template <>
struct JsonCodec<nlohmann::json> {
  static void write(JsonWriter& w, const nlohmann::json& value) { write_json_value(w, value); }
  template <class S>
  static bool read(S& src, nlohmann::json& out) {
    return src.read_any(out);
  }
};

// ---------------------------------------------------------------- containers

template <class U>
struct JsonCodec<std::optional<U>> {
  static void write(JsonWriter& w, const std::optional<U>& value) {
    if (value) {
      write_json(w, *value);
    } else {
      w.write_null();
    }
  }
  template <class S>
  static bool read(S& src, std::optional<U>& out) {
    // Null has to be recognised before the inner codec runs, since that codec would be asked to
    // read a U. The value is read into a local first, so a failed read leaves out as it was.
    if (src.peek() == JsonPeek::null) {
      out.reset();
      return src.read_null();
    }
    U value{};
    if (!read_json_from(src, value)) return false;
    out = std::move(value);
    return true;
  }
};

template <class U>
struct JsonCodec<std::vector<U>> {
  static void write(JsonWriter& w, const std::vector<U>& list) {
    w.begin_array();
    // The cast makes write_json deduce U itself, also where iterating the list gives something
    // other than a plain reference, as std::vector<bool> can.
    for (const auto& element : list) write_json(w, static_cast<const U&>(element));
    w.end_array();
  }
  template <class S>
  static bool read(S& src, std::vector<U>& out) {
    if (!src.begin_array("a sequence")) return false;
    // Cleared only once the array has opened, so a value of the wrong type leaves the old list
    // alone. A bad element later on leaves the elements read before it in out.
    out.clear();
    for (;;) {
      bool has = false;
      if (!src.next_element(has)) return false;
      if (!has) break;
      U element{};
      if (!read_json_from(src, element)) return src.settle_array();
      out.push_back(std::move(element));
    }
    return src.end_array();
  }
};

template <class U>
struct JsonCodec<SharedList<U>> {
  static void write(JsonWriter& w, const SharedList<U>& list) {
    w.begin_array();
    for (const U& element : list) write_json(w, element);
    w.end_array();
  }
  template <class S>
  static bool read(S& src, SharedList<U>& out) {
    // Reads into a plain vector and builds the shared list at the end, so on failure out keeps its
    // former list, unlike the vector codec.
    std::vector<U> elements;
    if (!JsonCodec<std::vector<U>>::read(src, elements)) return false;
    out = SharedList<U>(std::move(elements));
    return true;
  }
};

template <class A, class B>
struct JsonCodec<std::pair<A, B>> {
  static void write(JsonWriter& w, const std::pair<A, B>& pair) {
    w.begin_array();
    write_json(w, pair.first);
    write_json(w, pair.second);
    w.end_array();
  }
  template <class S>
  static bool read(S& src, std::pair<A, B>& out) {
    constexpr std::string_view expecting = "a tuple of size 2";
    if (!src.begin_array(expecting)) return false;
    // Reads one of the two elements. The position doubles as the number of elements found so far:
    // for an array holding one value, the second call finds none and reports length 1. The &&
    // chain below keeps the order and stops at the first failure; end_fixed_array then closes the
    // array.
    auto element = [&](auto& value, std::size_t position) {
      bool has = false;
      if (!src.next_element(has)) return false;
      if (!has) {
        src.fail(invalid_length_message(position, expecting));
        return src.settle_array();
      }
      return read_json_from(src, value) || src.settle_array();
    };
    return element(out.first, 0) && element(out.second, 1) && src.end_fixed_array();
  }
};

// ---------------------------------------------------------------- declared forms

namespace json_detail {

// Names accepted when reading, packed at the front, each with the enum index it stands for. Only
// the first count entries are filled, so readers must go through span or count and not the array
// size.
template <class E, std::size_t N>
struct EnumReadTable {
  std::array<std::string_view, N> names{};
  std::array<std::size_t, N> values{};
  std::size_t count = 0;
  std::span<const std::string_view> span() const { return {names.data(), count}; }
};

template <class E, std::size_t N>
constexpr EnumReadTable<E, N> enum_read_table(const JsonEnumForm<E, N>& form) {
  EnumReadTable<E, N> table;
  for (std::size_t i = 0; i < N; ++i) {
    // A write-only value gets no entry, which makes table positions differ from enum indexes. With
    // three values and mask 0b010 the table holds values 0 and 2 and count is 2, so position 1
    // stands for enum index 2. The shift limits the mask to 64 values.
    if (form.write_only_mask & (std::uint64_t{1} << i)) continue;
    table.names[table.count] = form.values[i];
    table.values[table.count] = i;
    ++table.count;
  }
  return table;
}

// Keys, requirements and the kept-keys slot of a record, by field position.
template <std::size_t N>
struct RecordMeta {
  std::array<std::string_view, N> keys{};
  std::array<bool, N> required{};
  std::array<bool, N> is_field{};
  std::array<std::string_view, N> declared{};  // the keys of the fields, in order
  std::size_t field_count = 0;
  bool keeps_keys = false;

  // Gives the field's position in the form's tuple, or -1 for an unknown key. The is_field test
  // skips the kept-keys slot, whose entry in keys is never filled in.
  int find(std::string_view key) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (is_field[i] && keys[i] == key) return static_cast<int>(i);
    }
    return -1;
  }
  std::span<const std::string_view> field_keys() const { return {declared.data(), field_count}; }
};

template <class T, class... F>
constexpr RecordMeta<sizeof...(F)> record_meta(const JsonRecordForm<T, F...>& form) {
  RecordMeta<sizeof...(F)> meta;
  std::size_t i = 0;
  std::apply(
      [&](const auto&... field) {
        auto add = [&](const auto& f) {
          if constexpr (is_json_kept_keys<std::decay_t<decltype(f)>>) {
            meta.keeps_keys = true;
          } else {
            meta.keys[i] = f.key;
            meta.required[i] = f.required;
            meta.is_field[i] = true;
            meta.declared[meta.field_count++] = f.key;
          }
          // Counts the kept-keys slot as well, so i stays equal to the tuple position that
          // read_field_at later uses with std::get. declared, in contrast, is packed through
          // field_count and has no gaps.
          ++i;
        };
        (void)add;
        (add(field), ...);
      },
      form.fields);
  return meta;
}

// The word used in type and length errors. read_record_elements also compares it with "struct
// variant" to decide whether optional fields may be missing, so changing these texts changes what
// is accepted.
template <class T, class... F>
std::string record_kind_text(const JsonRecordForm<T, F...>& form) {
  if (form.tuple) return "tuple struct";
  return form.name.find("::") != std::string_view::npos ? "struct variant" : "struct";
}

// ---- writing

template <class T, class M>
void write_member(JsonWriter& w, const T& record, const JsonField<T, M>& field) {
  const M& value = record.*field.member;
  // Each omit rule acts only where the member type supports its test. On another type the branch
  // compiles away and the member is written, for instance omit_when_empty on an integer. An empty
  // optional under `always` is written as null.
  switch (field.write) {
    case JsonWrite::always: break;
    case JsonWrite::omit_when_absent:
      if constexpr (is_std_optional<M>) {
        if (!value.has_value()) return;
      }
      break;
    case JsonWrite::omit_when_empty:
      if constexpr (requires { value.empty(); }) {
        if (value.empty()) return;
      }
      break;
    case JsonWrite::omit_when_false:
      if constexpr (std::is_same_v<M, bool>) {
        if (!value) return;
      }
      break;
  }
  w.key(field.key);
  write_json(w, value);
}

// Writes nothing here, since write_record_members puts the kept keys out in a second pass, after
// all declared fields.
template <class T, class M>
void write_member(JsonWriter&, const T&, const JsonKeptKeys<T, M>&) {}

template <class T, class... F>
void write_record_members(JsonWriter& w, const T& record, const JsonRecordForm<T, F...>& form) {
  std::apply([&](const auto&... field) { (write_member(w, record, field), ...); }, form.fields);
  if constexpr ((is_json_kept_keys<F> || ...)) {
    const auto meta = record_meta(form);
    auto write_kept = [&](const auto& f) {
      if constexpr (is_json_kept_keys<std::decay_t<decltype(f)>>) {
        const nlohmann::json& kept = record.*f.member;
        // A slot that is not an object, such as a null json, adds no keys.
        if (!kept.is_object()) return;
        for (const auto& [key, value] : kept.items()) {
          // This also holds when the declared field was left out by its omit rule: a kept entry
          // under the same key does not take its place.
          if (meta.find(key) >= 0) continue;  // never a key twice
          w.key(key);
          write_json_value(w, value);
        }
      }
    };
    std::apply([&](const auto&... field) { (write_kept(field), ...); }, form.fields);
  }
}

template <class T, class... F>
void write_form(JsonWriter& w, const T& record, const JsonRecordForm<T, F...>& form) {
  if (form.tuple) {
    w.begin_array();
    // The omit rules are not applied to elements, because leaving one out would shift those after
    // it to the wrong position when the array is read back.
    auto element = [&](const auto& f) {
      if constexpr (!is_json_kept_keys<std::decay_t<decltype(f)>>) write_json(w, record.*f.member);
    };
    std::apply([&](const auto&... field) { (element(field), ...); }, form.fields);
    w.end_array();
    return;
  }
  w.begin_object();
  write_record_members(w, record, form);
  w.end_object();
}

template <class E, std::size_t N>
void write_form(JsonWriter& w, E value, const JsonEnumForm<E, N>& form) {
  // The enum's numeric value is used directly as the index into the form's strings, so enumerators
  // must run from 0 in the same order as form.values. A value outside that range is written as
  // null.
  const auto index = static_cast<std::size_t>(value);
  if (index < N) {
    w.write_string(form.values[index]);
  } else {
    w.write_null();
  }
}

// An alternative without a form must be an empty type. It gets a record form with no fields, so it
// is written as an object with the tag alone.
template <class Alt>
constexpr auto alternative_form() {
  if constexpr (HasJsonForm<Alt>) {
    return json_form(JsonFormOf<Alt>{});
  } else {
    static_assert(std::is_empty_v<Alt>, "an alternative of a tagged enum needs a json_form or no data");
    return JsonRecordForm<Alt>{"", {}};
  }
}

template <class V, std::size_t N>
void write_form(JsonWriter& w, const V& value, const JsonTaggedForm<V, N>& form) {
  // A variant can lose its value when an assignment throws. index() is then variant_npos, which
  // would reach far outside form.values, and std::visit would throw.
  if (value.valueless_by_exception()) {
    w.write_null();
    return;
  }
  w.begin_object();
  w.key(json_tag_key);
  w.write_string(form.values[value.index()]);
  std::visit(
      [&](const auto& alternative) {
        using Alt = std::decay_t<decltype(alternative)>;
        // Writes the members straight into the object already open, so tag and fields share one
        // level. form.values must list the names in the order of the variant's alternatives,
        // because index() selects the name.
        write_record_members(w, alternative, alternative_form<Alt>());
      },
      value);
  w.end_object();
}

// ---- reading

template <class S, class T, class M>
bool read_field_value(S& src, T& record, const JsonField<T, M>& field) {
  M& member = record.*field.member;
  // A patch member is an optional inside an optional and keeps three cases apart. A missing key
  // never gets here and leaves the member untouched, null sets the outer optional around an empty
  // inner one, and a value fills both.
  if constexpr (is_json_patch<M>) {
    if (src.peek() == JsonPeek::null) {
      member.emplace(std::nullopt);
      return src.read_null();
    }
    typename M::value_type::value_type value{};
    if (!read_json_from(src, value)) return false;
    member.emplace(std::move(value));
    return true;
  } else {
    return read_json_from(src, member);
  }
}

// Needed only so that the fold in read_field_at compiles for each slot. It is not reached at run
// time, since find gives no index for the kept-keys slot.
template <class S, class T, class M>
bool read_field_value(S&, T&, const JsonKeptKeys<T, M>&) {
  return false;
}

// Reads the field at tuple position `index`.
template <class S, class T, class Tuple, std::size_t... I>
bool read_field_at(S& src, T& record, const Tuple& fields, std::size_t index, std::index_sequence<I...>) {
  // The fold below turns the run-time index into a compile-time one. The match yields true
  // whatever the read returned, which ends the search, and the outcome itself travels in ok. An
  // index that matches nothing returns false.
  bool ok = false;
  (void)((index == I ? (ok = read_field_value(src, record, std::get<I>(fields)), true) : false) || ...);
  return ok;
}

template <class S, class T, class... F>
bool read_kept_key(S& src, T& record, const JsonRecordForm<T, F...>& form, const std::string& key) {
  bool ok = true;
  auto keep = [&](const auto& f) {
    if constexpr (is_json_kept_keys<std::decay_t<decltype(f)>>) {
      nlohmann::json& kept = record.*f.member;
      // Indexing by key throws on a json that holds, say, a number or an array, so anything that
      // is not an object is replaced by an empty one first.
      if (!kept.is_object()) kept = nlohmann::json::object();
      ok = src.read_any(kept[key]);
    }
  };
  std::apply([&](const auto&... field) { (keep(field), ...); }, form.fields);
  return ok;
}

// The fields of a record from the elements of an open array, in declared order.
template <class S, class T, class... F>
bool read_record_elements(S& src, T& record, const JsonRecordForm<T, F...>& form) {
  const auto meta = record_meta(form);
  // A variant of a tagged enum read from an array has an element for every field, optional ones too.
  const bool every_element = record_kind_text(form) == "struct variant";
  // Counts the fields read so far and is the length given in errors. The tag of a tagged enum was
  // taken before this function runs, so it is not counted.
  std::size_t read = 0;
  auto element = [&](const auto& field) -> bool {
    if constexpr (is_json_kept_keys<std::decay_t<decltype(field)>>) {
      return true;
    } else {
      bool has = false;
      if (!src.next_element(has)) return false;
      if (!has) {
        // With a required first and an optional second field, [1] is accepted for a plain record
        // and the second field keeps its value. For a struct variant the same array fails with
        // length 1.
        if (!field.required && !every_element) return true;
        src.fail(invalid_length_message(
            read, elements_expecting(record_kind_text(form), form.name, meta.field_count)));
        return src.settle_array();
      }
      ++read;
      return read_field_value(src, record, field) || src.settle_array();
    }
  };
  return std::apply([&](const auto&... field) { return (element(field) && ...); }, form.fields);
}

// A record from an object (by key) or an array (by position). `skip_key` is
// the tag of an enclosing tagged enum.
template <class S, class T, class... F>
bool read_form(S& src, T& record, const JsonRecordForm<T, F...>& form, std::string_view skip_key = {}) {
  constexpr std::size_t N = sizeof...(F);
  const JsonPeek peeked = src.peek();
  if (peeked == JsonPeek::array) {
    if (!src.begin_array("")) return false;
    return read_record_elements(src, record, form) && src.end_fixed_array();
  }
  // A tuple form can be read from an array only, so an object is a type error for it as well.
  if (peeked != JsonPeek::object || form.tuple) {
    return src.fail_type(record_kind_text(form) + " " + std::string(form.name));
  }
  if (!src.begin_object("")) return false;
  const auto meta = record_meta(form);
  std::array<bool, N> seen{};
  std::string key;
  for (;;) {
    bool has = false;
    if (!src.next_key(key, has)) return false;
    if (!has) break;
    const int index = meta.find(key);
    if (index < 0) {
      // The tag was already handled by the enclosing enum. It must neither count as an unknown
      // field nor end up among the kept keys, so its value is skipped.
      const bool is_tag = !skip_key.empty() && key == skip_key;
      if (form.reject_unknown && !is_tag) {
        src.fail(unknown_field_message(key, meta.field_keys()));
        return src.settle_object();
      }
      if (!src.begin_member_value()) return false;
      if (meta.keeps_keys && !is_tag) {
        if (!read_kept_key(src, record, form, key)) return src.settle_object();
      } else if (!src.skip_value()) {
        return false;
      }
      continue;
    }
    const auto i = static_cast<std::size_t>(index);
    // Only declared fields are tracked, so a repeated unknown key is no duplicate error. The mark
    // is set before the value is read and later also decides which required fields are missing.
    if (seen[i]) {
      src.fail(duplicate_field_message(key));
      return src.settle_object();
    }
    seen[i] = true;
    if (!src.begin_member_value()) return false;
    if (!read_field_at(src, record, form.fields, i, std::index_sequence_for<F...>{})) {
      return src.settle_object();
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    // Only the first missing required field, in declared order, is reported. A missing optional
    // field is no error and keeps whatever the record held on entry, which is how default member
    // values survive.
    if (meta.is_field[i] && meta.required[i] && !seen[i]) {
      src.fail(missing_field_message(meta.keys[i]));
      return src.settle_object();
    }
  }
  return src.end_object();
}

template <class S, class E, std::size_t N>
bool read_form(S& src, E& out, const JsonEnumForm<E, N>& form) {
  const auto table = enum_read_table(form);
  std::size_t index = 0;
  if (!src.read_enum(table.span(), index)) return false;
  // index is a position in the packed table, not the enum value, so it must go through
  // table.values.
  out = static_cast<E>(table.values[index]);
  return true;
}

// Elements says where the source stands. True means an array is open with its tag element
// consumed, so only the fields remain; false means the whole object is still to be read, tag
// included. The alternative is built apart and moved into out only on success, so a failure keeps
// the old variant.
template <bool Elements, std::size_t I, class S, class V>
bool read_alternative(S& src, V& out) {
  using Alt = std::variant_alternative_t<I, V>;
  constexpr auto form = alternative_form<Alt>();
  Alt alternative{};
  bool ok = false;
  if constexpr (Elements) {
    ok = read_record_elements(src, alternative, form);
  } else {
    ok = read_form(src, alternative, form, json_tag_key);
  }
  if (!ok) return false;
  out.template emplace<I>(std::move(alternative));
  return true;
}

// Picks the alternative by run-time index, with the same fold as read_field_at.
template <bool Elements, class S, class V, std::size_t... I>
bool read_alternative_at(S& src, V& out, std::size_t index, std::index_sequence<I...>) {
  bool ok = false;
  (void)((index == I ? (ok = read_alternative<Elements, I>(src, out), true) : false) || ...);
  return ok;
}

template <class S, class V, std::size_t N>
bool read_form(S& src, V& out, const JsonTaggedForm<V, N>& form) {
  const JsonPeek peeked = src.peek();
  std::size_t index = 0;
  if (peeked == JsonPeek::object) {
    // The tag may stand anywhere in the object, as it is looked up before the fields are read.
    // read_form then peeks and opens the object itself, so find_tag must leave the source at the
    // object's start.
    return src.find_tag(json_tag_key, form.values, index) &&
           read_alternative_at<false>(src, out, index, std::make_index_sequence<N>{});
  }
  if (peeked == JsonPeek::array) {
    if (!src.begin_array("")) return false;
    bool has = false;
    if (!src.next_element(has)) return false;
    if (!has) {
      src.fail(missing_field_message(json_tag_key));
      return src.settle_array();
    }
    // In an array the tag has to be the first element, followed by the fields in declared order.
    if (!read_variant_name(src, form.values, index)) return src.settle_array();
    return read_alternative_at<true>(src, out, index, std::make_index_sequence<N>{}) &&
           src.end_fixed_array();
  }
  return src.fail_type("internally tagged enum " + std::string(form.name));
}

}  // namespace json_detail

template <class T>
struct JsonCodec<T, std::enable_if_t<HasJsonForm<T>>> {
  static constexpr auto form = json_form(JsonFormOf<T>{});
  static void write(JsonWriter& w, const T& value) { json_detail::write_form(w, value, form); }
  template <class S>
  static bool read(S& src, T& out) {
    return json_detail::read_form(src, out, form);
  }
};

// The enum value a readable value string names.
template <class E>
  requires(std::is_enum_v<E> && HasJsonForm<E>)
std::optional<E> json_enum_from_text(std::string_view text) {
  // Uses the reading table, so the string of a write-only value gives nullopt, just like an
  // unknown one.
  static constexpr auto table = json_detail::enum_read_table(json_form(JsonFormOf<E>{}));
  for (std::size_t i = 0; i < table.count; ++i) {
    if (table.names[i] == text) return static_cast<E>(table.values[i]);
  }
  return std::nullopt;
}

// Keys of maps: text, or a plain enum as its value strings.
template <class K>
struct JsonMapKey;

template <>
struct JsonMapKey<std::string> {
  static std::string_view text(const std::string& key) { return key; }
  template <class S>
  static bool read(S&, const std::string& text, std::string& key) {
    key = text;
    return true;
  }
};

template <class E>
  requires(std::is_enum_v<E> && HasJsonForm<E>)
struct JsonMapKey<E> {
  static std::string_view text(E key) { return json_enum_text(key); }
  template <class S>
  static bool read(S& src, const std::string& text, E& key) {
    static constexpr auto table = json_detail::enum_read_table(json_form(JsonFormOf<E>{}));
    const auto value = json_enum_from_text<E>(text);
    if (!value) return src.fail(unknown_variant_message(text, table.span()));
    key = *value;
    return true;
  }
};

// A map: a JSON object with its keys in ascending byte order (an enum's may keep its
// declared order, json_map_keys_in_declared_order). Reading, a
// repeated key is no error: the later entry wins.
template <class K, class U>
struct JsonCodec<std::map<K, U>, std::void_t<decltype(JsonMapKey<K>::text(std::declval<const K&>()))>> {
  static void write(JsonWriter& w, const std::map<K, U>& map) {
    // Holds views and pointers into the map instead of copies, so sorting moves only these small
    // entries. The map must stay unchanged until the loop below is done.
    std::vector<std::pair<std::string_view, const U*>> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map) entries.emplace_back(JsonMapKey<K>::text(key), &value);
    // Text keys are already in byte order (std::string compares as unsigned bytes).
    if constexpr (!std::is_same_v<K, std::string> && !json_map_keys_in_declared_order<K>) {
      // The map itself orders enum keys by numeric value. An enum declared as b, a would come out
      // in that order without this sort; with it, a is written first.
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    w.begin_object();
    for (const auto& [key, value] : entries) {
      w.key(key);
      write_json(w, *value);
    }
    w.end_object();
  }
  template <class S>
  static bool read(S& src, std::map<K, U>& out) {
    if (!src.begin_object("a map")) return false;
    // Earlier contents go as soon as the object opens, so reading replaces the map and does not
    // merge. A key that cannot be read fails before its value is looked at.
    out.clear();
    std::string text;
    for (;;) {
      bool has = false;
      if (!src.next_key(text, has)) return false;
      if (!has) break;
      K key{};
      if (!JsonMapKey<K>::read(src, text, key)) return src.settle_object();
      if (!src.begin_member_value()) return false;
      U value{};
      if (!read_json_from(src, value)) return src.settle_object();
      out.insert_or_assign(std::move(key), std::move(value));
    }
    return src.end_object();
  }
};

}  // namespace vorin

#pragma once
// Declaring the JSON form of a type, once, beside the type. The form drives
// both writing (json_io.hpp: to_json_string, write_json) and reading
// (read_json_text, read_json_value). A form is a constexpr function
// `json_form(JsonFormOf<T>)` in the type's namespace (found by argument-
// dependent lookup). Declare it in the header that defines the type, so that
// every file using the type sees the same form.
//
// A record: keys in declared order.
//
//   struct RecentProject {
//     std::string path;
//     std::string title;
//     std::optional<std::string> opened_at;
//     std::vector<std::string> tags;
//   };
//   constexpr auto json_form(JsonFormOf<RecentProject>) {
//     return json_record("RecentProject",
//         json_field("path", &RecentProject::path),
//         json_field("title", &RecentProject::title).or_default(),
//         json_field("opened_at", &RecentProject::opened_at).omit_when_absent(),
//         json_field("tags", &RecentProject::tags).omit_when_empty());
//   }
//
// Fields, by member type:
//   T                               required key; always written
//   std::optional<T>                key may be absent or null (absent); written as null when absent
//   std::optional<std::optional<T>> a patch key with three states: absent (outer empty),
//                                   null (outer set, inner empty), a value; absent is not written
// Modifiers:
//   .or_default()        an absent key keeps the value of a default-constructed record
//   .omit_when_absent()  (std::optional) not written when absent
//   .omit_when_empty()   (text, lists, maps) not written when empty; read with .or_default()
//   .omit_when_false()   (bool) not written when false; read with .or_default()
// In a record read from a JSON array (elements in declared order) only the
// required fields must have an element; missing trailing elements leave the rest
// as they are.
//
// json_kept_keys(&R::rest)  (a nlohmann::json member) keeps the keys the record
//     does not declare and writes them back after the declared keys.
// .as_tuple()               the record is a JSON array only ("tuple struct Name").
// .rejecting_unknown_keys() an undeclared key fails ("unknown field `x`, expected ...").
//
// A plain enum: value strings in the order of the enumerators (0, 1, 2, ...).
//
//   enum class Ink { red, blue };
//   constexpr auto json_form(JsonFormOf<Ink>) { return json_enum<Ink>("red", "blue"); }
//
// `.write_only(Ink::blue)` marks a value that is written but not accepted on reading.
//
// An enum with data, tagged on "kind": a std::variant of records (or empty
// structs), value strings in the order of the alternatives.
//
//   using Shape = std::variant<Circle, Square, Empty>;
//   constexpr auto json_form(JsonFormOf<Shape>) {
//     return json_tagged<Shape>("Shape", "circle", "square", "empty");
//   }
//
// An alternative whose record name contains "::" ("Shape::Circle") is a
// variant with its own fields; its length errors read "struct variant Shape::Circle".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

namespace vorin {

template <class T>
struct JsonFormOf {};

template <class T>
concept HasJsonForm = requires { json_form(JsonFormOf<T>{}); };

template <class T>
inline constexpr bool is_std_optional = false;
template <class T>
inline constexpr bool is_std_optional<std::optional<T>> = true;

// std::optional<std::optional<T>>: a patch value with three states.
template <class T>
inline constexpr bool is_json_patch = false;
template <class T>
inline constexpr bool is_json_patch<std::optional<std::optional<T>>> = true;

enum class JsonWrite : std::uint8_t { always, omit_when_absent, omit_when_empty, omit_when_false };

template <class T, class M>
struct JsonField {
  using Record = T;
  using Member = M;

  std::string_view key;
  M T::*member;
  JsonWrite write = is_json_patch<M> ? JsonWrite::omit_when_absent : JsonWrite::always;
  bool required = !is_std_optional<M>;

  constexpr JsonField or_default() const {
    JsonField f = *this;
    f.required = false;
    return f;
  }
  constexpr JsonField omit_when_absent() const {
    static_assert(is_std_optional<M>, "omit_when_absent needs a std::optional member");
    JsonField f = *this;
    f.write = JsonWrite::omit_when_absent;
    return f;
  }
  constexpr JsonField omit_when_empty() const {
    static_assert(requires(const M& m) { m.empty(); }, "omit_when_empty needs a member with empty()");
    JsonField f = *this;
    f.write = JsonWrite::omit_when_empty;
    f.required = false;
    return f;
  }
  constexpr JsonField omit_when_false() const {
    static_assert(std::is_same_v<M, bool>, "omit_when_false needs a bool member");
    JsonField f = *this;
    f.write = JsonWrite::omit_when_false;
    f.required = false;
    return f;
  }
};

template <class T, class M>
constexpr JsonField<T, M> json_field(std::string_view key, M T::*member) {
  return JsonField<T, M>{key, member};
}

// The undeclared keys of a record, kept in a nlohmann::json object.
template <class T, class M>
struct JsonKeptKeys {
  using Record = T;
  M T::*member;
};

template <class T, class M>
constexpr JsonKeptKeys<T, M> json_kept_keys(M T::*member) {
  return JsonKeptKeys<T, M>{member};
}

template <class F>
inline constexpr bool is_json_kept_keys = false;
template <class T, class M>
inline constexpr bool is_json_kept_keys<JsonKeptKeys<T, M>> = true;

template <class T, class... Fields>
struct JsonRecordForm {
  using Type = T;

  std::string_view name;
  std::tuple<Fields...> fields;
  bool tuple = false;
  bool reject_unknown = false;

  constexpr JsonRecordForm as_tuple() const {
    JsonRecordForm f = *this;
    f.tuple = true;
    return f;
  }
  constexpr JsonRecordForm rejecting_unknown_keys() const {
    JsonRecordForm f = *this;
    f.reject_unknown = true;
    return f;
  }
};

namespace json_form_detail {
template <class T, class... Fields>
struct RecordOf {
  using type = T;
};
template <class First, class... Rest>
struct RecordOf<void, First, Rest...> {
  using type = typename First::Record;
};
}  // namespace json_form_detail

// json_record("Name", fields...); the record type is that of the first field,
// or given: json_record<Empty>("Empty").
template <class T = void, class... Fields>
constexpr auto json_record(std::string_view name, Fields... fields) {
  using Record = typename json_form_detail::RecordOf<T, Fields...>::type;
  static_assert(!std::is_void_v<Record>, "a record without fields names its type: json_record<T>(...)");
  return JsonRecordForm<Record, Fields...>{name, std::tuple<Fields...>(fields...)};
}

template <class E, std::size_t N>
struct JsonEnumForm {
  using Type = E;

  std::array<std::string_view, N> values;
  std::uint64_t write_only_mask = 0;

  constexpr JsonEnumForm write_only(E value) const {
    JsonEnumForm f = *this;
    f.write_only_mask |= std::uint64_t{1} << static_cast<std::size_t>(value);
    return f;
  }
};

template <class E, class... Values>
constexpr auto json_enum(Values... values) {
  static_assert(std::is_enum_v<E>);
  static_assert(sizeof...(Values) <= 64);
  return JsonEnumForm<E, sizeof...(Values)>{{std::string_view(values)...}};
}

// The tag key of enums with data.
inline constexpr std::string_view json_tag_key = "kind";

template <class V, std::size_t N>
struct JsonTaggedForm {
  using Type = V;

  std::string_view name;
  std::array<std::string_view, N> values;
};

template <class V, class... Values>
constexpr auto json_tagged(std::string_view name, Values... values) {
  static_assert(std::variant_size_v<V> == sizeof...(Values), "one value string per alternative");
  return JsonTaggedForm<V, sizeof...(Values)>{name, {std::string_view(values)...}};
}

// Maps keyed by a plain enum are written with their keys in byte order of the value strings,
// unless the enum opts for the order of its enumerators.
template <class E>
inline constexpr bool json_map_keys_in_declared_order = false;

// The value string of a plain enum ("" for a value outside the declaration).
template <class E>
  requires(std::is_enum_v<E> && HasJsonForm<E>)
constexpr std::string_view json_enum_text(E value) {
  constexpr auto form = json_form(JsonFormOf<E>{});
  const auto index = static_cast<std::size_t>(value);
  return index < form.values.size() ? form.values[index] : std::string_view{};
}

}  // namespace vorin

#pragma once
// The TypeScript form of a C++ type, read from its JSON form (base/json_form.hpp)
// the way the JSON codec (platform/json/json_codec.hpp) writes it:
//
//   bool -> boolean; std::string -> string; integers and floats -> number;
//   nlohmann::json -> JsonValue; std::optional<T> -> T | null; std::vector<T>, SharedList<T> -> T[];
//   std::map<std::string, T> -> Record<string, T>; std::map<E, T> (E a plain enum)
//   -> Partial<Record<E, T>>; std::pair<A, B> -> [A, B];
//   a type with a json_form -> its name, declared once in the module:
//     a record: an interface, keys in declared order (a tuple record: a tuple type;
//       kept keys: an index signature `[key: string]: unknown`);
//     a plain enum: the union of its value strings, and the values as a constant
//       ("Ink" and INK_VALUES), named after the C++ enum;
//     an enum with data: the union of its alternatives, each `{ kind: "..."; ... }`.
//
// Keys as the writer treats them: a std::optional it writes when absent is
// `key: T | null`; one it leaves out when absent is `key?: T`; keys it leaves out
// when empty or false are `key?: T`. A record declared for the side the core
// reads (TsSide::read) marks each key the reader may go without as `key?:` and
// admits null for every std::optional member; the types inside it are declared
// as the core writes them. A member type the codec cannot write does not compile.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"
#include "base/cpp_type_name.hpp"
#include "platform/json/json_codec.hpp"
#include "platform/json/json_shape.hpp"
#include "ts_module.hpp"
#include "ts_shape_type.hpp"
#include "ts_text.hpp"

namespace vorin {

template <class T>
TsType ts_type_of(TsModule& module, std::string_view wanted_by);

template <class T>
std::string ts_declare(TsModule& module, TsSide side, std::string_view wanted_by);

namespace ts_detail {

template <class T>
inline constexpr bool is_record_form = false;
template <class T, class... F>
inline constexpr bool is_record_form<JsonRecordForm<T, F...>> = true;

template <class T>
inline constexpr bool is_enum_form = false;
template <class E, std::size_t N>
inline constexpr bool is_enum_form<JsonEnumForm<E, N>> = true;

template <class T>
inline constexpr bool is_tagged_form = false;
template <class V, std::size_t N>
inline constexpr bool is_tagged_form<JsonTaggedForm<V, N>> = true;

template <class T>
using FormOf = std::decay_t<decltype(json_form(JsonFormOf<T>{}))>;

// The TypeScript name of a declared type: the name in its form, without "::"
// ("WriteResult::Written" -> "WriteResultWritten"); a plain enum's C++ name.
template <class T>
std::string name_of() {
  if constexpr (is_enum_form<FormOf<T>>) {
    return std::string(cpp_type_name<T>());
  } else {
    std::string name(json_form(JsonFormOf<T>{}).name);
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::")) name.erase(at, 2);
    return name;
  }
}

// "key: T" or "key?: T" for one member.
template <class T, class M>
std::string member_text(TsModule& module, const JsonField<T, M>& field, TsSide side, std::string_view record) {
  const std::string wanted_by = std::string(record) + "." + std::string(field.key);
  const std::string key = ts_property_name(field.key);
  if (side == TsSide::read) {
    const bool may_go_without = !field.required || is_std_optional<M>;
    return key + (may_go_without ? "?: " : ": ") + ts_type_of<M>(module, wanted_by).text;
  }
  switch (field.write) {
    case JsonWrite::always: return key + ": " + ts_type_of<M>(module, wanted_by).text;
    case JsonWrite::omit_when_absent:
      if constexpr (is_std_optional<M>) return key + "?: " + ts_type_of<typename M::value_type>(module, wanted_by).text;
      break;
    case JsonWrite::omit_when_empty:
    case JsonWrite::omit_when_false: break;
  }
  return key + "?: " + ts_type_of<M>(module, wanted_by).text;
}

template <class T, class M>
std::string member_text(TsModule&, const JsonKeptKeys<T, M>&, TsSide, std::string_view) {
  return "[key: string]: unknown";
}

template <class T, class... F>
std::vector<std::string> member_texts(TsModule& module, const JsonRecordForm<T, F...>& form, TsSide side,
                                      std::string_view record) {
  std::vector<std::string> members;
  std::apply([&](const auto&... field) { (members.push_back(member_text(module, field, side, record)), ...); },
             form.fields);
  return members;
}

// The element types of a tuple record, in declared order.
template <class T, class... F>
std::vector<std::string> element_texts(TsModule& module, const JsonRecordForm<T, F...>& form, std::string_view record) {
  std::vector<std::string> elements;
  auto element = [&](const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (!is_json_kept_keys<Field>) {
      elements.push_back(ts_type_of<typename Field::Member>(module, std::string(record) + "." + std::string(field.key)).text);
    }
  };
  std::apply([&](const auto&... field) { (element(field), ...); }, form.fields);
  return elements;
}


template <class T, class... F>
std::string record_declaration(TsModule& module, const JsonRecordForm<T, F...>& form, const std::string& name,
                               TsSide side) {
  if (form.tuple) return "export type " + name + " = [" + ts_join(element_texts(module, form, name), ", ") + "];\n";
  const std::vector<std::string> members = member_texts(module, form, side, name);
  if (members.empty()) return "export type " + name + " = Record<string, never>;\n";
  std::string text = "export interface " + name + " {\n";
  for (const std::string& member : members) text += "  " + member + ";\n";
  return text + "}\n";
}

template <class E, std::size_t N>
std::string enum_declaration(const JsonEnumForm<E, N>& form, const std::string& name, TsSide side) {
  std::vector<std::string> literals;
  for (std::size_t i = 0; i < N; ++i) {
    const bool write_only = (form.write_only_mask >> i) & 1U;
    if (side == TsSide::read && write_only) continue;
    literals.push_back(ts_string_literal(form.values[i]));
  }
  return ts_union_alias(name, literals) + ts_list_constant(ts_constant_case(name) + "_VALUES", literals);
}

template <class V, std::size_t N, std::size_t... I>
std::string tagged_declaration(TsModule& module, const JsonTaggedForm<V, N>& form, const std::string& name,
                               TsSide side, std::index_sequence<I...>) {
  std::vector<std::string> alternatives;
  auto alternative = [&](auto index) {
    using Alt = std::variant_alternative_t<decltype(index)::value, V>;
    const std::string tag(form.values[decltype(index)::value]);
    std::vector<std::string> members{std::string(json_tag_key) + ": " + ts_string_literal(tag)};
    const auto alt_form = json_detail::alternative_form<Alt>();
    for (std::string& member : member_texts(module, alt_form, side, name + "." + tag)) members.push_back(std::move(member));
    alternatives.push_back("{ " + ts_join(members, "; ") + " }");
  };
  (alternative(std::integral_constant<std::size_t, I>{}), ...);
  return ts_union_alias(name, alternatives);
}

template <class T>
std::string declaration(TsModule& module, const std::string& name, TsSide side) {
  constexpr auto form = json_form(JsonFormOf<T>{});
  using Form = std::decay_t<decltype(form)>;
  if constexpr (is_record_form<Form>) {
    return record_declaration(module, form, name, side);
  } else if constexpr (is_enum_form<Form>) {
    return enum_declaration(form, name, side);
  } else {
    static_assert(is_tagged_form<Form>);
    return tagged_declaration(module, form, name, side, std::make_index_sequence<std::variant_size_v<T>>{});
  }
}

}  // namespace ts_detail

// The name of a type with a json_form, declared in the module for that side
// when it is not yet.
template <class T>
std::string ts_declare(TsModule& module, TsSide side, std::string_view wanted_by) {
  const std::string name = ts_detail::name_of<T>();
  if (module.claim(&json_type_key<T>, name, side, wanted_by) == TsModule::Claim::fresh) {
    module.fill(&json_type_key<T>, ts_detail::declaration<T>(module, name, side));
  }
  return name;
}

namespace ts_detail {

// Declares the types with a json_form that T is or contains, in the order the
// text of T names them.
template <class T>
void declare_contained(TsModule& module, std::string_view wanted_by) {
  if constexpr (HasJsonForm<T>) {
    ts_declare<T>(module, TsSide::written, wanted_by);
  } else if constexpr (is_std_optional<T> || is_json_list<T>) {
    declare_contained<typename T::value_type>(module, wanted_by);
  } else if constexpr (is_json_map<T>) {
    declare_contained<typename T::mapped_type>(module, wanted_by);
    declare_contained<typename T::key_type>(module, wanted_by);
  } else if constexpr (is_json_pair<T>) {
    declare_contained<typename T::first_type>(module, wanted_by);
    declare_contained<typename T::second_type>(module, wanted_by);
  }
}

}  // namespace ts_detail

template <class T>
TsType ts_type_of(TsModule& module, std::string_view wanted_by) {
  if constexpr (HasJsonForm<T>) {
    return {ts_declare<T>(module, TsSide::written, wanted_by)};
  } else {
    ts_detail::declare_contained<T>(module, wanted_by);
    return ts_type_of_shape(module, json_shape<T>(), wanted_by);
  }
}

}  // namespace vorin

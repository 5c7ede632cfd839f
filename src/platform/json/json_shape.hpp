#pragma once
// The shape of a type's JSON as data, for code that describes the wire where
// the type itself is out of reach (the front end's generated command
// contracts read it from the command table). A type with a json_form is one
// leaf, known by its key and C++ name; the shape spells out only what the
// codec (json_codec.hpp) wraps around such types:
//
//   std::vector<std::optional<Version>>  ->  list of (optional of (declared Version))
//
// Shapes are built on first use, one function per type, so a type may
// contain itself.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/cpp_type_name.hpp"
#include "base/json_form.hpp"
#include "base/shared_list.hpp"
#include "platform/json/json_codec.hpp"

namespace vorin {

enum class JsonShapeKind {
  null,      // a command without a value answers null
  boolean,
  text,
  number,
  any,       // nlohmann::json: whatever the value is
  optional,  // `element` or null
  list,      // of `element`
  text_map,  // text keys, `element` values
  enum_map,  // `key` (a plain enum) keys, `element` values
  pair,      // [`key`, `element`]
  declared,  // a type with a json_form
};

struct JsonShape;
using JsonShapeOf = JsonShape (*)();

struct JsonShape {
  JsonShapeKind kind = JsonShapeKind::null;
  const void* type = nullptr;  // declared: json_type_key of the type
  std::string_view name;       // declared: the C++ name, for messages
  JsonShapeOf element = nullptr;
  JsonShapeOf key = nullptr;
};

// A distinct address for each type.
template <class T>
inline constexpr char json_type_key = 0;

template <class T>
inline constexpr bool is_json_list = false;
template <class U>
inline constexpr bool is_json_list<std::vector<U>> = true;
template <class U>
inline constexpr bool is_json_list<SharedList<U>> = true;

template <class T>
inline constexpr bool is_json_map = false;
template <class K, class U>
inline constexpr bool is_json_map<std::map<K, U>> = true;

template <class T>
inline constexpr bool is_json_pair = false;
template <class A, class B>
inline constexpr bool is_json_pair<std::pair<A, B>> = true;

namespace json_shape_detail {
template <class T>
inline constexpr bool no_shape = false;
}  // namespace json_shape_detail

template <class T>
JsonShape json_shape() {
  if constexpr (std::is_void_v<T>) {
    return {.kind = JsonShapeKind::null};
  } else if constexpr (std::is_same_v<T, bool>) {
    return {.kind = JsonShapeKind::boolean};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return {.kind = JsonShapeKind::text};
  } else if constexpr (is_json_integer<T> || std::is_floating_point_v<T> || requires { T::is_json_number; }) {
    return {.kind = JsonShapeKind::number};
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return {.kind = JsonShapeKind::any};
  } else if constexpr (HasJsonForm<T>) {
    return {.kind = JsonShapeKind::declared, .type = &json_type_key<T>, .name = cpp_type_name<T>()};
  } else if constexpr (is_std_optional<T>) {
    return {.kind = JsonShapeKind::optional, .element = &json_shape<typename T::value_type>};
  } else if constexpr (is_json_list<T>) {
    return {.kind = JsonShapeKind::list, .element = &json_shape<typename T::value_type>};
  } else if constexpr (is_json_map<T>) {
    using Key = typename T::key_type;
    if constexpr (std::is_same_v<Key, std::string>) {
      return {.kind = JsonShapeKind::text_map, .element = &json_shape<typename T::mapped_type>};
    } else {
      static_assert(std::is_enum_v<Key> && HasJsonForm<Key>, "map keys are text or a plain enum");
      return {.kind = JsonShapeKind::enum_map, .element = &json_shape<typename T::mapped_type>, .key = &json_shape<Key>};
    }
  } else if constexpr (is_json_pair<T>) {
    return {.kind = JsonShapeKind::pair,
            .element = &json_shape<typename T::second_type>,
            .key = &json_shape<typename T::first_type>};
  } else {
    static_assert(json_shape_detail::no_shape<T>, "a type the JSON codec does not write");
    return {};
  }
}

}  // namespace vorin

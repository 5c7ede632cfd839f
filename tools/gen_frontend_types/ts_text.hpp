#pragma once
// Pieces of TypeScript text: a type expression with what its neighbours need
// to know of it, string literals, property names and constant names.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// The width a generated line keeps within where it can.
inline constexpr std::size_t kTsLineWidth = 120;

// A type expression. `nullable`: it already admits null; `is_union`: it needs
// parentheses before "[]".
struct TsType {
  std::string text;
  bool nullable = false;
  bool is_union = false;
};

// The type or null ("string | null"); a nullable type as it is.
TsType ts_or_null(TsType type);
// The list of a type ("string[]", "(string | null)[]").
TsType ts_list_of(const TsType& element);
// "export type Name = a | b;\n": the union on one line, or one "| alternative"
// per line when that is long; "never" without alternatives.
std::string ts_union_alias(std::string_view name, const std::vector<std::string>& alternatives);

// "{ a: A; b: B }" after `head` ("  name: "), ended by ";": on one line, or
// one member per line under it when that is long; "Record<string, never>"
// without members.
std::string ts_object_member(std::string_view head, const std::vector<std::string>& members);

// "export const NAME = [a, b] as const;\n", one element per line when long.
std::string ts_list_constant(std::string_view name, const std::vector<std::string>& elements);

// "import type { A, B } from "./records";\n" for the names, one per line when
// long; nothing without names.
std::string ts_type_import(const std::set<std::string>& names);

// The texts with the separator between two.
std::string ts_join(const std::vector<std::string>& texts, std::string_view separator);

// A double-quoted literal, escaped as a JSON string.
std::string ts_string_literal(std::string_view text);
// A key as a property name: bare when it is an identifier, else quoted.
std::string ts_property_name(std::string_view key);
// "ErrorKind" -> "ERROR_KIND".
std::string ts_constant_case(std::string_view type_name);

}  // namespace vorin

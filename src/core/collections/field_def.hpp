#pragma once
// Custom metadata fields: the rules that read, check and replace the project
// file's `fields` (a definition's record stands with the project's settings).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/collections/field_key.hpp"
#include "core/project/field_def_record.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

inline constexpr std::string_view kFieldTypeNames[] = {"text",      "number",    "date",     "choice",
                                                       "sort-key",  "plotlines", "codex-ref"};
std::string_view field_type_text(FieldType type);
std::optional<FieldType> field_type_from_text(std::string_view text);

// The reserved keys in the order they are checked, with the type each keeps.
struct ReservedField {
  std::string_view key;
  FieldType type;
};
inline constexpr ReservedField kReservedFields[] = {{"pov", FieldType::CodexRef},
                                                    {"story_date", FieldType::Text},
                                                    {"story_sort", FieldType::SortKey},
                                                    {"location", FieldType::Text},
                                                    {"plotlines", FieldType::Plotlines}};
std::optional<FieldType> reserved_field_type(std::string_view key);

// One stored definition read as a FieldDef (unknown types read as text, with a log line).
FieldDef read_field_def(std::string_view key, const PlainValue& stored);

// The checks of a submitted list; the first failure is an `invalid` error.
Status validate_field_defs(const std::vector<FieldDef>& defs);

// The new `fields` entries: submitted definitions (an unchanged one keeps its
// stored value), plus the old entries the list does not manage.
FieldsMap merge_field_defs(const FieldsMap& old_fields, const std::vector<FieldDef>& defs,
                           bool keep_beat);

}  // namespace vorin

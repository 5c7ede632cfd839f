#pragma once
// The mapping stored in the project file's `fields` for one custom field.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// A copy of the stored mapping (when `stored` is one) without its `type`,
// `name` and `options`, so that keys the program does not write survive;
// then `type` (the field type word), `name` (when given) and `options`
// (only for the type "choice").
nlohmann::json field_def_object(std::string_view type_word, const std::optional<std::string>& name,
                                const std::vector<std::string>& options, const nlohmann::json* stored);

}  // namespace vorin

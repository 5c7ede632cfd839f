#pragma once
// Word-count targets of a project.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/project/plain_value.hpp"

namespace vorin {

enum class CountUnit { Words, Chars };

std::string_view count_unit_text(CountUnit unit);  // "words", "chars"
std::optional<CountUnit> count_unit_from_text(std::string_view text);

struct Targets {
  std::optional<std::uint32_t> project;
  std::optional<std::uint32_t> session;
  CountUnit unit = CountUnit::Words;
  PlainMap kept;  // other keys of the project file's `targets`

  bool operator==(const Targets&) const = default;
};

}  // namespace vorin

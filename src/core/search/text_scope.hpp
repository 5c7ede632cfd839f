#pragma once
// TextScope: which text of a document a query searches or a hit lies in.

#include "base/json_form.hpp"

namespace vorin {

enum class TextScope { Title, Synopsis, Body };

constexpr auto json_form(JsonFormOf<TextScope>) { return json_enum<TextScope>("title", "synopsis", "body"); }

}  // namespace vorin

#pragma once
// Which text of a document a search looks in or a hit lies in, always taken
// in this order: title, synopsis, body.

#include "base/json_form.hpp"

namespace vorin {

enum class TextScope { Title, Synopsis, Body };

constexpr auto json_form(JsonFormOf<TextScope>) { return json_enum<TextScope>("title", "synopsis", "body"); }

}  // namespace vorin

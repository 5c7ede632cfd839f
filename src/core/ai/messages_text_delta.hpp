#pragma once
// The most frequent event of a Messages-dialect stream, a text delta, read
// without building its JSON value when it comes in the providers' own compact
// form, `{"type":"content_block_delta","index":N,"delta":{"type":"text_delta",
// "text":"..."}}`: its text. Anything else, a "\u" escape included, is none,
// and the caller reads the whole value as usual. The data is valid UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

std::optional<std::string> messages_text_delta(std::string_view data);

}  // namespace vorin

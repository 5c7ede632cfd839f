#pragma once
// The line and inline passes of counting: Markdown reduced to what a reader sees.

#include <string>
#include <string_view>

namespace vorin {

// Appends the plain text of `resolved` (a text whose review marks are
// already resolved) to `out`: one line per kept line, each ended by "\n".
void append_plain_text(std::string_view resolved, std::string& out);

// Appends the inline pass of one line to `out`.
void append_inline_plain(std::string_view line, std::string& out);

}  // namespace vorin

#pragma once
// Reading a response head from the lines curl hands its header callback: a
// status line starts a head (the headers of an interim 1xx answer before it
// are dropped), "name: value" lines add a header, and the blank line that
// ends a head of status 200 or more ends the head.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

using HttpHeaderLines = std::vector<std::pair<std::string, std::string>>;

enum class HeadLine { more, head_done };

HeadLine read_head_line(std::string_view line, long& status, HttpHeaderLines& headers);

}  // namespace vorin

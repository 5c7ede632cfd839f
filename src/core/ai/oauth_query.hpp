#pragma once
// The query of a sign-in redirect: "&"-separated pieces, each split at its
// first "=", key and value percent-decoded ("+" is a space). Order and
// repeated keys are kept.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// "%" and two hexadecimal digits is that byte; any other "%" stays; "+" is a
// space. Bytes that do not form UTF-8 become U+FFFD.
std::string percent_decode(std::string_view text);

// Empty pieces are skipped; a piece without "=" has an empty value.
QueryPairs parse_query(std::string_view text);

// The value of the first pair with that key.
std::optional<std::string> find_query_value(const QueryPairs& pairs, std::string_view key);

}  // namespace vorin

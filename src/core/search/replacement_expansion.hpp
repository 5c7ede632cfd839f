#pragma once
// The "$" references of a regular-expression replacement, expanded against
// one match, read left to right: "$$" is one "$"; "${name}" names a group
// explicitly; otherwise "$" and the longest run of ASCII letters, digits and
// "_" names a group ("$1ed" names a group called "1ed"). A name of digits only
// is a group number. A group that does not exist or took no part stands for
// nothing; a "$" no rule takes stays a "$".

#include <string>
#include <string_view>

#include "platform/regex/regex.hpp"

namespace vorin {

std::string expand_replacement(std::string_view replacement, const Regex& regex, std::string_view subject,
                               const RegexMatch& match);

}  // namespace vorin

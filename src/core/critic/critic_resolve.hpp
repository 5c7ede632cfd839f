#pragma once
// Turns a text and its review marks into another text.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/critic/critic_mark.hpp"

namespace vorin {

// Writes what stands in place of one mark: called once per mark, in text
// order, with the mark's index in the list, the mark and the output to append to.
using CriticChoice =
    std::function<void(std::size_t index, const CriticMark& mark, std::string& out)>;

// Copies `text`, replacing each mark (outer_start to outer_end) by what
// `choice` appends, and dropping complete HTML comments ("<!--" to the first
// "-->" after it) that lie outside the marks.
std::string critic_resolve_text(std::string_view text, const std::vector<CriticMark>& marks,
                                const CriticChoice& choice);

// The text for counting mentions: every character of a deletion's content,
// a comment's content and a substitution's old text becomes a space (two for
// a character above U+FFFF), line breaks kept, so that the result has the
// same lines and the same length in UTF-16 units. Nothing when the text has
// nothing to blank: the caller then uses the text itself.
std::optional<std::string> critic_strip_for_codex(std::string_view text);

}  // namespace vorin

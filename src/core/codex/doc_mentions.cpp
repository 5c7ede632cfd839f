/*
 * Folds the matcher's byte matches into one record per entry: the first match met sets the
 * position, later ones only raise the count. Matching and offset conversion must run over the same
 * text, since byte offsets into one text mean nothing in another.
 */
#include "core/codex/doc_mentions.hpp"

#include <optional>

#include "core/critic/critic_resolve.hpp"
#include "platform/unicode/utf16_offsets.hpp"

namespace vorin {
MentionMap doc_mentions(const CodexMatcher& matcher, std::string_view body) {
  MentionMap mentions;
  if (!matcher.automaton) return mentions;
  const std::optional<std::string> blanked = critic_strip_for_codex(body);
  // May be a view into `blanked`, which therefore has to outlive the matching and the counter.
  const std::string_view text = blanked ? std::string_view(*blanked) : body;
  Utf16Counter counter(text, Utf16Counter::InsideCharacter::counts_whole);
  for (const ByteMatch& match : find_mentions(matcher, text)) {
    const std::string& entry = matcher.patterns[match.pattern].entry_id;
    auto it = mentions.find(entry);
    if (it != mentions.end()) {
      ++it->second.count;
      continue;
    }
    MentionData data;
    data.count = 1;
    data.first_start = static_cast<std::uint32_t>(counter.units_at(match.start));
    data.first_end = static_cast<std::uint32_t>(counter.units_at(match.end));
    mentions.emplace(entry, data);
  }
  return mentions;
}

}  // namespace vorin

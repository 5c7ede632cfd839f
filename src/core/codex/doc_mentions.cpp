#include "core/codex/doc_mentions.hpp"

#include <optional>

#include "base/utf8.hpp"
#include "core/critic/critic_resolve.hpp"

namespace vorin {
namespace {

// Byte offsets to UTF-16 offsets with a position that moves forward only;
// an earlier offset starts the count again from the beginning.
class Utf16Counter {
 public:
  explicit Utf16Counter(std::string_view text) : text_(text) {}

  std::uint32_t units_at(std::size_t byte) {
    if (byte < byte_) byte_ = units_ = 0;
    while (byte_ < byte && byte_ < text_.size()) {
      const auto lead = static_cast<unsigned char>(text_[byte_]);
      if (lead < 0x80) {
        ++byte_;
        ++units_;
        continue;
      }
      char32_t c;
      const std::size_t n = decode_utf8(text_, byte_, c);
      byte_ += n == 0 ? 1 : n;
      units_ += n != 0 && c >= 0x10000 ? 2 : 1;
    }
    return static_cast<std::uint32_t>(units_);
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t units_ = 0;
};

}  // namespace

MentionMap doc_mentions(const CodexMatcher& matcher, std::string_view body) {
  MentionMap mentions;
  if (!matcher.automaton) return mentions;
  const std::optional<std::string> blanked = critic_strip_for_codex(body);
  const std::string_view text = blanked ? std::string_view(*blanked) : body;
  Utf16Counter counter(text);
  for (const ByteMatch& match : find_mentions(matcher, text)) {
    const std::string& entry = matcher.patterns[match.pattern].entry_id;
    auto it = mentions.find(entry);
    if (it != mentions.end()) {
      ++it->second.count;
      continue;
    }
    MentionData data;
    data.count = 1;
    data.first_start = counter.units_at(match.start);
    data.first_end = counter.units_at(match.end);
    mentions.emplace(entry, data);
  }
  return mentions;
}

}  // namespace vorin

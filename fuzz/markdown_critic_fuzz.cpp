// Feeds arbitrary bytes to the Markdown parser (both option sets), the
// review-mark scanner and resolver, and the counting rule, and checks the
// invariants callers rely on.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/counts/count_text.hpp"
#include "core/critic/critic_resolve.hpp"
#include "core/critic/parse_critic_marks.hpp"
#include "platform/markdown/markdown_parser.hpp"

namespace {

// Aborts on a false condition in every build, where assert would vanish under NDEBUG. The entry
// point parses the text with both option sets and walks each tree, then checks the offsets of the
// review marks, the sizes and line feeds of the rewritten texts, and the counts. Each stage starts
// again from the same input and not from an earlier stage's result.
void check(bool condition) {
  if (!condition) std::abort();
}

void check_positions(const vorin::MdNode& node) {
  // An end line of 0 is accepted whatever the start line is.
  check(node.start.line <= node.end.line || node.end.line == 0);
  for (const auto& child : node.children) check_positions(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_positions(vorin::parse_markdown(text, vorin::markdown_options_for_marks()));
  check_positions(vorin::parse_markdown(text, vorin::markdown_options_for_export()));

  const auto marks = vorin::parse_critic_marks(text);
  std::size_t previous_end = 0;
  for (const auto& mark : marks) {
    // Marks come in text order and may touch but not overlap. Offsets are in bytes, with three for
    // each delimiter: {++ab++} at 0 has its content from 3 to 5 and ends at 8.
    check(mark.outer_start >= previous_end);
    check(mark.content_start == mark.outer_start + 3);
    check(mark.outer_end == mark.content_end + 3);
    check(mark.outer_end <= text.size());
    if (mark.separator) {
      // The two bytes of the separator lie within the content: in {~~a~>b~~} it is at 4, and 4 + 2
      // = 6 is not past the content's end at 7.
      check(*mark.separator >= mark.content_start && *mark.separator + 2 <= mark.content_end);
    }
    previous_end = mark.outer_end;
  }
  for (const bool reject : {false, true}) {
    const std::string resolved = vorin::critic_apply_for_count(text, reject);
    check(resolved.size() <= text.size());
  }
  if (const auto blanked = vorin::critic_strip_for_codex(text)) {
    // The blanked text must keep the number of line feeds; no result at all is accepted too.
    check(std::count(blanked->begin(), blanked->end(), '\n') ==
          std::count(text.begin(), text.end(), '\n'));
  }
  const vorin::Counts counts = vorin::count_text(text);
  // Both limits are the size in bytes, which a text of one-byte characters can reach exactly for
  // chars.
  check(counts.words <= text.size() && counts.chars <= text.size());
  return 0;
}

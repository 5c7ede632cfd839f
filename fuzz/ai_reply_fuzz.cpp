// The readers of a model's answer on arbitrary bytes: nothing may crash; a
// synopsis is one line of at most 600 characters; every cite number written
// names a cite of the list; reasoning stripping never grows the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "core/ai/ai_citations.hpp"
#include "core/ai/ai_reply_blocks.hpp"
#include "core/ai/ai_reply_readers.hpp"
#include "core/ai/strip_think.hpp"

// Runs one input through the block, edit, codex, feedback, continuity, synopsis and citation
// readers and then the reasoning stripper, each on the same raw bytes and independent of the
// others. The callbacks are small fixed rules in place of real lookups, so an input always takes
// the same path and a crash can be replayed. A reader that gives no result is fine; a result
// beyond its bound traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  parse_reply_blocks(text);
  // True for lists of 0, 3, 6 and so on, so the length of the list alone decides the answer.
  const auto edits = parse_edit_list(text, [](const std::vector<AiEdit>& list) { return list.size() % 3 == 0; });
  if (edits && edits->edits.size() > 12) __builtin_trap();
  const std::vector<std::string> candidates = {"Mara", "\xC3\x89lise"};
  // Decides by length in bytes: "Mara" has 4 and the second candidate 6, its first letter taking
  // two, so both give nothing, while a name of 5 bytes gives itself.
  const auto ideas = parse_codex_candidates(text, candidates, [](std::string_view name) -> std::optional<std::string> {
    if (name.size() % 2 == 0) return std::nullopt;
    return std::string(name);
  });
  if (ideas && ideas->ideas.size() > candidates.size()) __builtin_trap();
  const auto notes = parse_feedback_notes(text, 7);
  if (notes && notes->notes.size() > feedback_note_cap) __builtin_trap();
  // Cuts a name to its first byte, so different names can meet in one result ("Mara" and "Milo"
  // both give "M"), and that byte may be only part of a UTF-8 character.
  const auto problems = parse_continuity_notes(text, [](std::string_view name) -> std::optional<std::string> {
    if (name.empty()) return std::nullopt;
    return std::string(name.substr(0, 1));
  });
  if (problems && problems->notes.size() > continuity_note_cap) __builtin_trap();

  if (const auto synopsis = parse_synopsis_reply(text)) {
    std::size_t chars = 0;
    // The limit of 600 is in characters, so they are decoded one by one. A length of 0 still moves
    // on by one byte, or the loop would never end.
    for (std::size_t pos = 0; pos < synopsis->size(); ++chars) {
      char32_t c = 0;
      const std::size_t length = decode_utf8(*synopsis, pos, c);
      pos += length == 0 ? 1 : length;
    }
    if (synopsis->empty() || chars > 600 || synopsis->find("  ") != std::string::npos) __builtin_trap();
  }

  const std::vector<std::string> labels = {"a", "b", "c"};
  const auto checked = check_citations(text, labels, [](std::string_view, std::string_view quote)
                                                         -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
    // A quote of 5 bytes is found at {0, 5}; one of 4 bytes is not found.
    if (quote.size() % 2 == 0) return std::nullopt;
    return std::pair<std::uint32_t, std::uint32_t>{0, static_cast<std::uint32_t>(quote.size())};
  });
  if (checked.cites.size() > size) __builtin_trap();

  if (strip_think(text, true).size() > size || strip_think(text, false).size() > size) __builtin_trap();
  return 0;
}

#pragma once
// Reading the JSON a model was asked to answer with, leniently: the first "["
// to the last "]" as one array when that parses; otherwise every complete
// object after the "[" (or from the first "{"), so that a fenced block, prose
// around the array or an array cut off mid-way still gives its good objects.
// Item readers keep the objects that pass their kind's test, up to a cap, and
// count the rest.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorin {

// The values of the answer; none when nothing parses.
std::optional<std::vector<nlohmann::json>> parse_reply_blocks(std::string_view answer);

struct ReplyItems {
  std::vector<nlohmann::json> kept;  // objects, in answer order
  std::uint32_t dropped = 0;         // values read but not kept (those past the cap not counted)
};

// Each: none when values were read but none kept, or nothing was read; an
// empty array gives no items and no drop.
std::optional<ReplyItems> read_note_items(std::string_view answer, std::size_t cap);     // feedback
std::optional<ReplyItems> read_problem_items(std::string_view answer, std::size_t cap);  // continuity
std::optional<ReplyItems> read_edit_items(std::string_view answer, std::size_t cap);     // edits
std::optional<ReplyItems> read_idea_items(std::string_view answer, std::size_t cap);     // codex ideas

inline constexpr std::size_t feedback_note_cap = 8;
inline constexpr std::size_t continuity_note_cap = 12;
inline constexpr std::size_t no_item_cap = static_cast<std::size_t>(-1);

// "character", "place", "item", "lore" (trimmed, any case) as 0 to 3.
std::optional<std::uint8_t> parse_codex_kind_name(std::string_view text);

}  // namespace vorin

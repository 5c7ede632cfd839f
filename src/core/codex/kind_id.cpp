/*
 * Decides whether a text can be a kind id from its length, its characters and a list of reserved
 * words.
 */
#include "core/codex/kind_id.hpp"

namespace vorin {

namespace {

// Windows gives the device names from "con" on a special meaning, so they make poor folder names.
// Lower case is enough here, since capitals are refused before the list is searched.
constexpr std::string_view kReservedKindIds[] = {
    "character", "characters", "place", "places", "item", "items", "lore", "scene", "custom",
    "con",       "prn",        "aux",   "nul",    "com0", "com1",  "com2", "com3",  "com4",
    "com5",      "com6",       "com7",  "com8",   "com9", "lpt0",  "lpt1", "lpt2",  "lpt3",
    "lpt4",      "lpt5",       "lpt6",  "lpt7",   "lpt8", "lpt9"};

}  // namespace

bool is_valid_kind_id(std::string_view text) {
  if (text.empty() || text.size() > 40 || text.front() == '-' || text.back() == '-') return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  for (std::string_view reserved : kReservedKindIds)
    if (text == reserved) return false;
  return true;
}

}  // namespace vorin

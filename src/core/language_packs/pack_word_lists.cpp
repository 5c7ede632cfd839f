/*
 * Edits the two user lists in the shared pack state. Each edit trims its input, takes the state
 * lock and keeps it to the end, so the change, the save of packs.json and the announcement form
 * one step for other threads. An edit that finds nothing to change answers the current status
 * without a save or an announcement.
 */
#include "core/language_packs/pack_word_lists.hpp"

#include <algorithm>
#include <cstddef>

#include "base/utf8.hpp"
#include "core/text/case_blind_order.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Saves, then announces; a failed save is answered and nothing is announced (the change
// stays in memory).
Result<PacksStatus> save_and_announce(PackManager& manager) {
  // The caller must already hold the state lock, since all three steps read the live state.
  TRY(save_packs_state(manager, manager.state));
  notify_packs_changed(manager, manager.state);
  return build_packs_status(manager.state);
}

}  // namespace

Result<PacksStatus> pack_dict_add(PackManager& manager, const std::string& word) {
  const std::string trimmed(trim_white_space(word));
  // The length is counted in Unicode scalar values, so 80 letters of two bytes each still fit.
  if (trimmed.empty() || utf8_scalar_count(trimmed) > kDictionaryWordChars) {
    return AppError::invalid("invalid dictionary word");
  }
  const std::string lower = to_lower_full(trimmed);
  const auto lock = lock_packs_state(manager);
  std::vector<std::string>& words = manager.state.file.custom_words;
  // Words are compared in lower case, so "Paris" is a duplicate of "paris" and the spelling stored
  // first stays. The test comes before the limit, so a word already present succeeds even in a
  // full dictionary.
  if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return to_lower_full(w) == lower; })) {
    return build_packs_status(manager.state);
  }
  if (words.size() >= kDictionaryWords) return AppError::invalid("personal dictionary is full");
  words.push_back(trimmed);
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return case_blind_word_less(a, b); });
  return save_and_announce(manager);
}

Result<PacksStatus> pack_dict_remove(PackManager& manager, const std::string& word) {
  const std::string lower = to_lower_full(trim_white_space(word));
  const auto lock = lock_packs_state(manager);
  std::vector<std::string>& words = manager.state.file.custom_words;
  // Takes out every stored spelling that matches in lower case.
  const auto removed =
      std::erase_if(words, [&](const std::string& w) { return to_lower_full(w) == lower; });
  if (removed == 0) return build_packs_status(manager.state);
  return save_and_announce(manager);
}

Result<PacksStatus> pack_rule_ignore(PackManager& manager, const std::string& rule) {
  const std::string name(trim_white_space(rule));
  if (name.empty() || name.size() > kRuleNameBytes) return AppError::invalid("invalid rule name");
  const auto lock = lock_packs_state(manager);
  std::vector<std::string>& rules = manager.state.file.ignored_rules;
  // Rule names match by exact bytes, unlike dictionary words, so two names differing in letter
  // case are separate entries.
  if (std::find(rules.begin(), rules.end(), name) != rules.end()) return build_packs_status(manager.state);
  if (rules.size() >= kIgnoredRules) return AppError::invalid("ignored rules limit reached");
  rules.push_back(name);
  std::sort(rules.begin(), rules.end());
  return save_and_announce(manager);
}

Result<PacksStatus> pack_rule_restore(PackManager& manager, const std::string& rule) {
  const std::string name(trim_white_space(rule));
  const auto lock = lock_packs_state(manager);
  if (std::erase(manager.state.file.ignored_rules, name) == 0) return build_packs_status(manager.state);
  return save_and_announce(manager);
}

}  // namespace vorin

/*
 * Sets the limits of both lists and declares their edits; each edit locks the pack state itself,
 * so the caller must not already hold that lock.
 */
#pragma once
// The personal dictionary and the ignored grammar rules kept in packs.json.

#include <string>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"

namespace vorin {

// Counted in Unicode scalar values after trimming, whereas rule names are measured in bytes.
inline constexpr std::size_t kDictionaryWordChars = 80;
inline constexpr std::size_t kDictionaryWords = 5000;
inline constexpr std::size_t kRuleNameBytes = 80;
inline constexpr std::size_t kIgnoredRules = 500;

Result<PacksStatus> pack_dict_add(PackManager& manager, const std::string& word);
Result<PacksStatus> pack_dict_remove(PackManager& manager, const std::string& word);
Result<PacksStatus> pack_rule_ignore(PackManager& manager, const std::string& rule);
Result<PacksStatus> pack_rule_restore(PackManager& manager, const std::string& rule);

}  // namespace vorin

#pragma once
// What the grammar packs give the front end's grammar worker: the English engine module and
// the Indonesian rules, each read again from the installed archive and re-checked on every call.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"

namespace vorin {

inline constexpr std::uint64_t kGrammarWasmCap = 25'165'824;
inline constexpr std::uint64_t kIdGrammarCap = 4'194'304;
inline constexpr std::size_t kGrammarListEntries = 20'000;
inline constexpr std::size_t kGrammarWordChars = 128;

// The engine's bytes from the en-grammar archive's "vorin_harper.wasm".
Result<std::string> read_grammar_wasm(std::string_view archive);
// The id-grammar archive's "id_grammar.json", checked, as compact JSON.
Result<std::string> read_id_grammar(std::string_view archive);

bool grammar_word_ok(std::string_view word);
bool grammar_list_ok(const std::vector<std::string>& words);

// The engine in standard base64.
Result<std::string> pack_wasm_bytes(PackManager& manager, PackId id);
Result<std::string> pack_grammar_json(PackManager& manager, PackId id);

}  // namespace vorin

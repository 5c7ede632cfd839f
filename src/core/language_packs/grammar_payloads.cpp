/*
 * Turns an installed grammar pack into text its caller can use: the wasm module as base64, or the
 * Indonesian rules as compact JSON. Both entry points take the same path: refuse any other pack
 * id, copy the installed record, read the archive back against that record, then extract one
 * member and check its content. A failure at any step ends the call with an error, so partly
 * checked data never reaches the caller.
 */
#include "core/language_packs/grammar_payloads.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"
#include "core/language_packs/grammar_records.hpp"
#include "core/language_packs/installed_pack_read.hpp"
#include "core/language_packs/pack_member.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::array<unsigned char, 8> kWasmHeader = {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00};

// Covers the C0 controls, DEL and the C1 range, so a tab or line break inside a word is refused as
// well.
bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// `least` separates a map that must have entries from one that may be empty: kata_baku is checked
// with 1, kata_baku_phrases with 0.
bool map_ok(const std::map<std::string, std::string>& map, std::size_t least) {
  if (map.size() < least || map.size() > kGrammarListEntries) return false;
  return std::all_of(map.begin(), map.end(),
                     [](const auto& entry) { return grammar_word_ok(entry.first) && grammar_word_ok(entry.second); });
}

bool id_grammar_in_bounds(const RawIdGrammar& g) {
  if (!map_ok(g.kata_baku, 1) || !map_ok(g.kata_baku_phrases, 0)) return false;
  if (g.pleonasms.empty() || g.pleonasms.size() > kGrammarListEntries) return false;
  for (const auto& [a, b] : g.pleonasms) {
    if (!grammar_word_ok(a) || !grammar_word_ok(b)) return false;
  }
  // An empty list among these fails the whole pack, because grammar_list_ok asks for at least one
  // word.
  for (const auto* list : {&g.di_locations, &g.di_valid_words, &g.di_verbs, &g.plural_quantifiers,
                           &g.lexical_reduplications, &g.dialogue_tags, &g.crutch_words, &g.stopwords}) {
    if (!grammar_list_ok(*list)) return false;
  }
  return g.v == 1;
}

}  // namespace

bool grammar_word_ok(std::string_view word) {
  // Trimming is used as a test: a changed size means white space at an end. Spaces inside stay
  // allowed, which phrases need.
  if (word.empty() || trim_white_space(word).size() != word.size()) return false;
  std::size_t chars = 0;
  for (std::size_t at = 0; at < word.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(word, at, c);
    // The limit counts decoded characters, not bytes: 128 characters of four bytes each pass with
    // 512 bytes. Returning on length 0 also keeps the loop from standing still at the same
    // position.
    if (length == 0 || is_control(c) || ++chars > kGrammarWordChars) return false;
    at += length;
  }
  return true;
}

bool grammar_list_ok(const std::vector<std::string>& words) {
  return !words.empty() && words.size() <= kGrammarListEntries &&
         std::all_of(words.begin(), words.end(), [](const std::string& w) { return grammar_word_ok(w); });
}

Result<std::string> read_grammar_wasm(std::string_view archive) {
  std::string bytes = TRY(read_pack_member(archive, "vorin_harper.wasm", kGrammarWasmCap,
                                           {"invalid grammar pack archive", "grammar pack is missing vorin_harper.wasm",
                                            "grammar pack wasm exceeds size limit", "could not read grammar wasm"}));
  // The size is tested first because the comparison reads eight bytes from the data.
  if (bytes.size() < kWasmHeader.size() || bytes.size() > kGrammarWasmCap ||
      !std::equal(kWasmHeader.begin(), kWasmHeader.end(), reinterpret_cast<const unsigned char*>(bytes.data()))) {
    return AppError::invalid("invalid wasm binary in grammar pack");
  }
  return bytes;
}

Result<std::string> read_id_grammar(std::string_view archive) {
  const std::string text =
      TRY(read_pack_member(archive, "id_grammar.json", kIdGrammarCap,
                           {"invalid Indonesian grammar pack archive", "Indonesian grammar pack is missing id_grammar.json",
                            "Indonesian grammar pack exceeds size limit", "could not read Indonesian grammar data"}));
  if (text.size() > kIdGrammarCap) return AppError::invalid("Indonesian grammar pack exceeds size limit");
  if (!is_valid_utf8(text)) return AppError::invalid("Indonesian grammar pack is not valid UTF-8");
  auto grammar = read_json_text<RawIdGrammar>(text);
  if (!grammar.ok()) return AppError::invalid("Indonesian grammar pack JSON is invalid");
  if (!id_grammar_in_bounds(grammar.value())) {
    return AppError::invalid("Indonesian grammar pack schema or bounds check failed");
  }
  // The answer is written from the parsed record, not copied from the archive, so the layout of
  // the pack's own JSON does not reach the caller.
  return to_json_string(grammar.value());
}

Result<std::string> pack_wasm_bytes(PackManager& manager, PackId id) {
  if (id != PackId::en_grammar) return AppError::invalid("only the grammar pack provides wasm");
  constexpr char kNotInstalled[] = "grammar pack is not installed";
  auto recorded = installed_pack_meta(manager, id);
  // A missing record and a missing archive file give the same not-found message; an archive that
  // differs from its record gives the integrity message instead.
  if (!recorded) return AppError::not_found(kNotInstalled);
  auto archive = TRY(read_installed_pack(manager, id, *recorded, "installed grammar pack failed integrity check"));
  if (!archive) return AppError::not_found(kNotInstalled);
  return base64_encode(TRY(read_grammar_wasm(*archive)));
}

Result<std::string> pack_grammar_json(PackManager& manager, PackId id) {
  if (id != PackId::id_grammar) return AppError::invalid("only the Indonesian grammar pack provides json rules");
  constexpr char kNotInstalled[] = "Indonesian grammar pack is not installed";
  auto recorded = installed_pack_meta(manager, id);
  if (!recorded) return AppError::not_found(kNotInstalled);
  auto archive =
      TRY(read_installed_pack(manager, id, *recorded, "installed Indonesian grammar pack failed integrity check"));
  if (!archive) return AppError::not_found(kNotInstalled);
  return read_id_grammar(*archive);
}

}  // namespace vorin

/*
 * Turns a thesaurus archive into a ThesaurusIndex in two stages: the JSON member is taken out
 * under a size cap, then parsed, checked and moved into senses and a word index. Senses are known
 * by their place in the file, so references from words and from other senses are numbers checked
 * against the sense count. A failure at either stage gives an error and no partial index.
 */
#include "core/language_packs/thesaurus_index.hpp"

#include "core/language_packs/pack_member.hpp"
#include "core/language_packs/thesaurus_records.hpp"
#include "platform/json/json_io.hpp"
#include "platform/json/json_object_entries_codec.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

ThesaurusPos pos_of(const std::string& pos) {
  if (pos == "n") return ThesaurusPos::Noun;
  if (pos == "v") return ThesaurusPos::Verb;
  // Two codes share the adjective value; a code not listed here becomes Other rather than an
  // error.
  if (pos == "a" || pos == "s") return ThesaurusPos::Adjective;
  if (pos == "r") return ThesaurusPos::Adverb;
  return ThesaurusPos::Other;
}

// An absent or blank register means Unmarked, while an unknown name gives nullopt, which makes the
// parser refuse the whole pack.
std::optional<ThesaurusRegister> register_of(const std::optional<std::string>& text) {
  const std::string_view name = text ? trim_white_space(*text) : std::string_view{};
  if (name.empty()) return ThesaurusRegister::Unmarked;
  if (name == "baku") return ThesaurusRegister::Baku;
  if (name == "sastra") return ThesaurusRegister::Sastra;
  if (name == "percakapan") return ThesaurusRegister::Percakapan;
  return std::nullopt;
}

// Numbers start at 0, so with a count of 3 the list 0, 3, 2 becomes 0, 2.
std::vector<std::uint32_t> existing_ids(std::vector<std::uint32_t> ids, std::size_t count) {
  std::erase_if(ids, [count](std::uint32_t id) { return id >= count; });
  return ids;
}

}  // namespace

Result<std::string> read_thesaurus_archive(std::string_view archive) {
  std::string bytes = TRY(read_pack_member(archive, "thesaurus.json", kThesaurusMemberCap,
                                           {"invalid thesaurus pack archive", "thesaurus pack is missing thesaurus.json",
                                            "thesaurus pack exceeds size limit", "could not read thesaurus data"}));
  // The reader may hand back one byte over the cap when the data is larger than its declared size;
  // this catches that case.
  if (bytes.size() > kThesaurusMemberCap) return AppError::invalid("thesaurus pack exceeds size limit");
  return bytes;
}

Result<ThesaurusIndex> parse_thesaurus_json(std::string_view json) {
  auto parsed = read_json_text<RawPack>(json);
  if (!parsed.ok()) return AppError::invalid("thesaurus pack JSON could not be parsed");
  RawPack raw = std::move(parsed).value();
  if ((raw.v != 1 && raw.v != 2) || raw.s.empty() || raw.i.entries.empty()) {
    return AppError::invalid("unsupported or empty thesaurus pack format");
  }
  const std::size_t count = raw.s.size();
  ThesaurusIndex index;
  index.synsets.reserve(count);
  for (RawSynset& row : raw.s) {
    const auto register_name = register_of(row.register_name);
    if (!register_name) return AppError::invalid("unknown thesaurus register");
    ThesaurusSynset synset;
    synset.words = std::move(row.words);
    synset.antonyms = std::move(row.antonyms);
    synset.related = existing_ids(std::move(row.related), count);
    synset.gloss = std::move(row.gloss);
    if (row.nuance) {
      const std::string_view nuance = trim_white_space(*row.nuance);
      if (!nuance.empty()) synset.nuance = std::string(nuance);
    }
    synset.pos = pos_of(row.pos);
    synset.register_name = *register_name;
    // One sense is appended per row, in order; skipping a row would shift the numbers that the
    // references rely on.
    index.synsets.push_back(std::move(synset));
  }
  index.index.reserve(raw.i.entries.size());
  for (auto& [key, ids] : raw.i.entries) {
    auto kept = existing_ids(std::move(ids), count);
    if (kept.empty()) continue;
    // Keys that differ only in letter case fall together, and the one handled later replaces the
    // earlier.
    index.index.insert_or_assign(to_lower_full(key), std::move(kept));
  }
  if (index.index.empty()) return AppError::invalid("thesaurus pack has no indexed words");
  return index;
}

Result<ThesaurusIndex> load_thesaurus(std::string_view archive) {
  const std::string json = TRY(read_thesaurus_archive(archive));
  return parse_thesaurus_json(json);
}

}  // namespace vorin

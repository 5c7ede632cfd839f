#pragma once
// A thesaurus pack in memory: its senses in file order and the index from lower-case word to
// sense numbers, read from the archive's "thesaurus.json" and checked. Built once per pack
// file, never changed after, shared by the lookups.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"

namespace vorin {

enum class ThesaurusPos : std::uint8_t { Noun, Verb, Adjective, Adverb, Other };
enum class ThesaurusRegister : std::uint8_t { Unmarked, Baku, Sastra, Percakapan };

struct ThesaurusSynset {
  std::vector<std::string> words;
  std::vector<std::string> antonyms;
  std::vector<std::uint32_t> related;  // only numbers of senses that exist
  std::string gloss;
  std::optional<std::string> nuance;   // trimmed; none when blank
  ThesaurusPos pos = ThesaurusPos::Other;
  ThesaurusRegister register_name = ThesaurusRegister::Unmarked;
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using ThesaurusWordIndex = std::unordered_map<std::string, std::vector<std::uint32_t>, TextHash, std::equal_to<>>;

struct ThesaurusIndex {
  std::vector<ThesaurusSynset> synsets;
  ThesaurusWordIndex index;
};

inline constexpr std::uint64_t kThesaurusMemberCap = 33'554'432;

// The bytes of "thesaurus.json" (the member of exactly that name).
Result<std::string> read_thesaurus_archive(std::string_view archive);
Result<ThesaurusIndex> parse_thesaurus_json(std::string_view json);
Result<ThesaurusIndex> load_thesaurus(std::string_view archive);

}  // namespace vorin

/*
 * Checks how an inflected word is brought back to a key of the thesaurus index. The English and
 * Indonesian candidate functions return guesses in a fixed order, and many of them are not words.
 * normalize_thesaurus_word tries the word itself first and then looks for guesses that the index
 * holds. The last test covers the helpers that decide whether a guess may join a list.
 */
#include <gtest/gtest.h>

#include "core/language_packs/thesaurus_normaliser.hpp"
#include "core/text/distinct_candidates.hpp"

namespace vorin {
namespace {

struct CandidateCase {
  std::string word;
  std::vector<std::string> first;  // the list starts with these, in this order
};

TEST(ThesaurusNormaliser, EnglishCandidates) {
  // Each ending gives several guesses. "running" loses ing for "runn", gains an e for "runne" and
  // drops the doubled letter for "run". An irregular form such as "better" puts "good" ahead of
  // the guesses made by cutting.
  const std::vector<CandidateCase> cases = {
      {"running", {"runn", "runne", "run"}},
      {"flies", {"fly", "fli", "flie"}},
      {"wolves", {"wolf", "wolfe", "wolv", "wolve"}},
      {"better", {"good", "bett", "bette", "bet"}},
      {"happily", {"happy", "happi", "happie"}},
      {"class's", {"class'", "class"}},
      {"class\u2019s", {"class\u2019", "class"}},
      {"children", {"child"}},
      {"stopped", {"stopp", "stoppe", "stop"}},
      {"don't", {"do"}},
  };
  for (const CandidateCase& c : cases) {
    SCOPED_TRACE(c.word);
    const auto got = english_lemma_candidates(c.word);
    // The size is asserted first because the range built below would run past the end of a shorter
    // list.
    ASSERT_GE(got.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(c.first.size())), c.first);
  }
  // Both words end in s, yet nothing is cut from them: neither "i" nor "glas" is offered.
  EXPECT_TRUE(english_lemma_candidates("is").empty());
  EXPECT_TRUE(english_lemma_candidates("glass").empty());
  const auto only = english_lemma_candidates("only");
  EXPECT_EQ(std::find(only.begin(), only.end(), "on"), only.end()) << "the ly rule needs a stem of 3 bytes";
}

TEST(ThesaurusNormaliser, IndonesianCandidates) {
  // A prefix may have swallowed the first letter of the stem, so "menulis" gives "ulis" and then
  // tries t and n in front. Endings come off one after another: "bukunyalah" loses lah, then nya.
  // "buku-bu" is "buku-buku" without a final ku.
  const std::vector<CandidateCase> cases = {
      {"menulis", {"ulis", "tulis", "nulis"}},
      {"menyapu", {"sapu", "yapu", "tyapu", "nyapu"}},
      {"bukunyalah", {"bukunya", "buku"}},
      {"buku-buku", {"buku-bu", "buku"}},
      {"berlari-lari", {"berlari", "lari"}},
      {"makanan", {"makan"}},
  };
  for (const CandidateCase& c : cases) {
    SCOPED_TRACE(c.word);
    const auto got = indonesian_lemma_candidates(c.word);
    ASSERT_GE(got.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(c.first.size())), c.first);
  }
  const auto makanan = indonesian_lemma_candidates("makanan");
  EXPECT_EQ(std::find(makanan.begin(), makanan.end(), "mak"), makanan.end()) << "kan does not fit";
}

TEST(ThesaurusNormaliser, KeyFirstThenCandidates) {
  ThesaurusIndex index;
  index.synsets.resize(3);
  index.index = {{"running", {0}}, {"run", {1}}, {"tulis", {2}}};
  // "running" and "run" are both keys, and the word as typed wins over its base form.
  EXPECT_EQ(normalize_thesaurus_word(index, "running", "en")->lemma, "running");
  EXPECT_EQ(normalize_thesaurus_word(index, "runs", "en")->lemma, "run");
  EXPECT_EQ(normalize_thesaurus_word(index, "menulis", "id")->lemma, "tulis");
  // "tulis" is a key, but under an English tag the Indonesian prefixes are not taken off, so
  // nothing is found. An empty tag, tested next, gets the English endings.
  EXPECT_FALSE(normalize_thesaurus_word(index, "menulis", "en-GB"));
  EXPECT_EQ(normalize_thesaurus_word(index, "runs", "")->lemma, "run");
  EXPECT_FALSE(normalize_thesaurus_word(index, "walk", "en"));
}

TEST(DistinctCandidates, AdmissionTests) {
  std::vector<std::string> list;
  // The second argument is the original word. A candidate is refused when it is empty, equal to
  // that word or already in the list, which leaves one entry after four calls.
  push_new_distinct("ab", "word", list);
  push_new_distinct("", "word", list);
  push_new_distinct("word", "word", list);
  push_new_distinct("ab", "word", list);
  EXPECT_EQ(list, std::vector<std::string>{"ab"});
  // The long variant also asks for a minimum length: "cd" is too short, while three accented
  // letters are enough.
  push_new_distinct_long("cd", "word", list);
  push_new_distinct_long("\u00e9\u00e9\u00e9", "word", list);
  EXPECT_EQ(list, (std::vector<std::string>{"ab", "\u00e9\u00e9\u00e9"}));
}

}  // namespace
}  // namespace vorin

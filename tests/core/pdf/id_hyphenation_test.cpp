/*
 * Checks where Indonesian words may break, both as soft hyphens put into running text and as
 * offsets into a single word. The text tables pass results through shown, which makes the
 * invisible soft hyphens readable.
 */
#include <gtest/gtest.h>

#include "core/pdf/id_hyphenation.hpp"

namespace vorin {
namespace {

// Soft hyphens shown as "-" in the tables.
std::string shown(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A soft hyphen is two bytes in UTF-8, so two are compared and the extra increment steps over
    // the second.
    if (text.compare(i, 2, "\u00AD") == 0) {
      out += '-';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(IdHyphenation, WorkedWords) {
  struct Case { std::string word, hyphenated; };
  for (const Case& c : std::vector<Case>{
           {"makan", "ma-kan"},
           {"sekolah", "se-ko-lah"},
           {"bangunan", "ba-ngu-nan"},
           {"mengambil", "me-ngam-bil"},
           {"akhirnya", "akhir-nya"},
           {"Indonesia", "In-do-ne-sia"},
           {"instruksi", "in-struksi"},
           {"saudara", "sau-dara"},
           {"main", "main"},
           {"rumah2", "rumah2"},
           {"café", "café"},
           {"Sekolah", "Se-ko-lah"},
           {"SEKOLAH", "SE-KO-LAH"},
           {"buku", "buku"},  // four letters: never broken
           {"bukan", "bu-kan"},
       })
    EXPECT_EQ(shown(hyphenate_id_text(c.word)), c.hyphenated) << c.word;
}

// A real hyphen and a shown soft hyphen look alike in these tables. The one in kata-kata is the
// input's own: it separates two four-letter words, which stay whole.
TEST(IdHyphenation, TextBetweenWordsIsKept) {
  struct Case { std::string text, hyphenated; };
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {"... !? 12", "... !? 12"},
           {"Makan, sekolah!\nbangunan", "Ma-kan, se-ko-lah!\nba-ngu-nan"},
           {"  makan  ", "  ma-kan  "},
           // A word already holding a soft hyphen is two words: "seko" is too short to break.
           {"seko\u00ADlah", "seko-lah"},
           {"sekolah\u00ADbangunan", "se-ko-lah-ba-ngu-nan"},
           {"kata-kata", "kata-kata"},
       })
    EXPECT_EQ(shown(hyphenate_id_text(c.text)), c.hyphenated) << c.text;
}

// Offsets count the letters before a break. In akhirnya the filter drops 1, which would leave a
// lone a at the start; in Indonesia it drops 8, which would leave a lone a at the end.
TEST(IdHyphenation, BreaksBeforeTheLengthFilter) {
  EXPECT_EQ(id_syllable_breaks("akhirnya"), (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(id_word_breaks("akhirnya"), (std::vector<std::size_t>{5}));
  EXPECT_EQ(id_syllable_breaks("Indonesia"), (std::vector<std::size_t>{2, 4, 6, 8}));
  EXPECT_EQ(id_word_breaks("Indonesia"), (std::vector<std::size_t>{2, 4, 6}));
  EXPECT_EQ(id_syllable_breaks("main"), std::vector<std::size_t>{});
  EXPECT_TRUE(id_word_breaks("rumah2").empty());
}

}  // namespace
}  // namespace vorin

/*
 * Table tests for the Unicode text helpers: normalisation, lower-casing, character properties,
 * script names and trimming. Each test walks its own table and shares no state with the others, so
 * a row can be added without touching anything else. Strings are mostly given as UTF-8 bytes,
 * which keeps composed and decomposed forms apart where they would look the same on screen.
 */
#include <gtest/gtest.h>

#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

TEST(UnicodeText, Normalization) {
  const struct {
    std::string text, nfc, nfd;
  } cases[] = {
      {"plain ascii", "plain ascii", "plain ascii"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9", "Cafe\xCC\x81"},
      {"Cafe\xCC\x81", "Caf\xC3\xA9", "Cafe\xCC\x81"},
      {"\xEF\xAC\x81", "\xEF\xAC\x81", "\xEF\xAC\x81"},                 // the fi ligature is kept (no compatibility mapping)
      {"\xEA\xB0\x80", "\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1"},   // Hangul syllable
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD" "b"},         // invalid byte
      {"", "", ""},
  };
  // Both forms are computed from the same text, so a composed and a decomposed spelling must meet:
  // "Caf\xC3\xA9" and "Cafe\xCC\x81" share one NFC and one NFD.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_nfc(c.text), c.nfc);
    EXPECT_EQ(to_nfd(c.text), c.nfd);
    // The expected flag follows from the table: a text is in NFC exactly when normalising leaves
    // it unchanged. The text with the invalid byte therefore counts as not normalised, since its
    // NFC holds U+FFFD instead.
    EXPECT_EQ(is_nfc(c.text), c.text == c.nfc);
  }
}

TEST(UnicodeText, FullLowerCaseWithTheRootLocale) {
  const struct {
    std::string text, lower;
  } cases[] = {
      {"ABC xyz 123", "abc xyz 123"},
      {"\xC3\x89mile", "\xC3\xA9mile"},
      {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},  // no Turkish rule: İ gives i and a combining dot
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},  // final sigma
      {"\xE1\xBA\x9E", "\xC3\x9F"},                // capital sharp s
      {"\xE2\x84\xAA", "k"},                       // Kelvin sign
      {"a\xFF", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The mapping works on the whole text, not character by character: the first sigma of the
    // Greek row becomes CF 83, the last one CF 82. The byte length can change as well, as with the
    // Kelvin sign, which shrinks from three bytes to one.
    EXPECT_EQ(to_lower_full(c.text), c.lower);
  }
}

TEST(UnicodeText, CharacterProperties) {
  const struct {
    char32_t c;
    bool white, alpha, numeric;
  } cases[] = {
      {U' ', true, false, false},     {U'\t', true, false, false},     {U'\x1C', false, false, false},
      {U'\x85', true, false, false},  {U'\xA0', true, false, false},   {U'\u2028', true, false, false},
      {U'\u200B', false, false, false},  // zero-width space is not white space
      {U'a', false, true, false},     {U'\xE9', false, true, false},   {U'\u4E2D', false, true, false},
      {U'\u0301', false, false, false},  // a combining accent alone
      {U'\u0345', false, true, false},   // ... but this one is Alphabetic
      {U'7', false, false, true},     {U'\u0663', false, false, true}, {U'\u2167', false, true, true},
      {U'\xBD', false, false, true},  {U'_', false, false, false},     {U'\U0001F600', false, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes the trace show the code point as a number.
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    EXPECT_EQ(is_white_space(c.c), c.white);
    EXPECT_EQ(is_alphabetic(c.c), c.alpha);
    EXPECT_EQ(is_numeric(c.c), c.numeric);
    // Alphabetic and numeric are independent flags: U+2167, a Roman numeral, has both, and a lone
    // U+0301 has neither.
    EXPECT_EQ(is_alphanumeric(c.c), c.alpha || c.numeric);
  }
}

TEST(UnicodeText, ScriptNames) {
  const struct {
    char32_t c;
    const char* name;
    bool shared;
    std::vector<std::string> used_with;
  } cases[] = {
      {U'a', "Latin", false, {"Latin"}},
      {U'\u3053', "Hiragana", false, {"Hiragana"}},
      {U'\u4E16', "Han", false, {"Han"}},
      {U'\U00010C80', "Old Hungarian", false, {"Old Hungarian"}},
      {U'\u3001', "Common", true, {"Bopomofo", "Han", "Hangul", "Hiragana", "Katakana", "Yi"}},
      {U'.', "Common", true, {"Common"}},
      {U'\u0301', "Inherited", true, {"Inherited"}},
      {U'\U000E0001', "Common", true, {"Common"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    EXPECT_EQ(script_name(c.c), c.name);
    // A script is shared when its name is Common or Inherited, even if the character is used with
    // a known list of scripts, as U+3001 is.
    EXPECT_EQ(is_shared_script(c.c), c.shared);
    // The list is compared in order, here alphabetical. A character without a list of its own
    // gives its script as the one entry, so the result is not empty.
    EXPECT_EQ(script_extension_names(c.c), c.used_with);
  }
}

TEST(UnicodeText, TrimWhiteSpace) {
  const struct {
    std::string text, trimmed, start, end;
  } cases[] = {
      {"  x  ", "x", "x  ", "  x"},
      {"\xC2\xA0\xE3\x80\x80x y\t\n", "x y", "x y\t\n", "\xC2\xA0\xE3\x80\x80x y"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
      {"x\xFF ", "x\xFF", "x\xFF ", "x\xFF"},
      {"\xC3\xA9 ", "\xC3\xA9", "\xC3\xA9 ", "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // An invalid byte counts as text here and stays as it is: "x\xFF " loses its space but keeps
    // \xFF, unlike in normalisation, where U+FFFD takes its place.
    EXPECT_EQ(trim_white_space(c.text), c.trimmed);
    EXPECT_EQ(trim_white_space_start(c.text), c.start);
    EXPECT_EQ(trim_white_space_end(c.text), c.end);
  }
}

}  // namespace
}  // namespace vorin

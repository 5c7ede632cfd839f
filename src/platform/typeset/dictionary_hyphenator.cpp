/*
 * Puts soft hyphens into a text so that a later line breaker may split its words. `open` finds a
 * dictionary file for the language, loads it with libhyphen and passes the handle to the new
 * object, which frees it when it goes. `hyphenate` walks the text code point by code point and
 * cuts it into runs of letters. Each run goes through one lambda that asks the dictionary and
 * writes the result, while everything between the runs is copied unchanged.
 */
#include "platform/typeset/dictionary_hyphenator.hpp"

#include <hyphen.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

namespace {

constexpr const char* kDictionaryFolder = "/usr/share/hyphen";

// The dictionary for a language: "hyph_<lang>.dic", else the first "hyph_<lang>_*.dic".
std::filesystem::path dictionary_path(std::string_view lang) {
  std::filesystem::path folder(kDictionaryFolder);
  std::string exact = "hyph_" + std::string(lang) + ".dic";
  std::error_code ec;
  if (std::filesystem::is_regular_file(folder / exact, ec)) return folder / exact;
  std::vector<std::string> found;
  std::string prefix = "hyph_" + std::string(lang) + "_";
  // With `ec` given, a folder that cannot be opened yields an empty loop, and so an empty path,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".dic")) found.push_back(name);
  }
  if (found.empty()) return {};
  // Directory order is unspecified, so the names are sorted to make the choice repeatable: for
  // "en", hyph_en_GB.dic wins over hyph_en_US.dic.
  std::sort(found.begin(), found.end());
  return folder / found.front();
}

bool is_ascii_lowercase_word(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::unique_ptr<DictionaryHyphenator> DictionaryHyphenator::open(std::string_view lang) {
  if (lang.empty()) return nullptr;
  std::filesystem::path path = dictionary_path(lang);
  if (path.empty()) return nullptr;
  HyphenDict* dict = hnj_hyphen_load(path.c_str());
  if (dict == nullptr) return nullptr;
  return std::unique_ptr<DictionaryHyphenator>(new DictionaryHyphenator(dict));
}

DictionaryHyphenator::~DictionaryHyphenator() { hnj_hyphen_free(dict_); }

std::string DictionaryHyphenator::hyphenate(std::string_view text) const {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  auto write_word = [&](std::string_view word) {
    // Only words of ASCII letters are looked up (lower-cased); others are kept whole.
    std::string lower(word);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Two letters before a break and three after it need five, so a shorter word has no break to
    // find.
    if (word.size() < 5 || !is_ascii_lowercase_word(lower)) {
      out.append(word);
      return;
    }
    // libhyphen requires a buffer of the word's length plus five.
    std::vector<char> hyphens(lower.size() + 5, '0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    int failed = hnj_hyphen_hyphenate2(dict_, lower.c_str(), static_cast<int>(lower.size()), hyphens.data(), nullptr,
                                       &rep, &pos, &cut);
    if (rep != nullptr) {
      // Non-standard breaks (replacements) are not used: keep the word whole.
      for (std::size_t i = 0; i < lower.size(); ++i) free(rep[i]);
      free(rep);
      free(pos);
      free(cut);
      out.append(word);
      return;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
      out.push_back(word[i]);
      // An odd digit allows a break after letter i. In "hyphen" a break at i = 1 leaves four
      // letters and is kept; one at i = 3 would leave two and is dropped.
      bool odd = failed == 0 && (hyphens[i] - '0') % 2 == 1;
      if (odd && i + 1 >= 2 && word.size() - (i + 1) >= 3) out.append("\u00AD");
    }
  };
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(text, pos, cp);
    bool letter = len > 0 && is_alphabetic(cp);
    // A byte that does not decode is stepped over singly and copied as it is; with a length of
    // zero the loop would never end.
    if (len == 0) len = 1;
    if (!letter) {
      write_word(text.substr(start, pos - start));
      out.append(text.substr(pos, len));
      start = pos + len;
    }
    pos += len;
  }
  // The last word has no separator after it to trigger the write.
  write_word(text.substr(start));
  return out;
}

}  // namespace vorin

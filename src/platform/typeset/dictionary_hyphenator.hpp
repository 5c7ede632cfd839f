#pragma once
// Hyphenation points from the system's hyphenation dictionaries (libhyphen;
// /usr/share/hyphen/hyph_<lang>*.dic): soft hyphens inserted into the words of
// a text, at least two letters before a break and three after it.

#include <memory>
#include <string>
#include <string_view>

typedef struct _HyphenDict HyphenDict;

namespace vorin {

class DictionaryHyphenator {
 public:
  // None when the system has no dictionary for the language code ("en").
  static std::unique_ptr<DictionaryHyphenator> open(std::string_view lang);
  ~DictionaryHyphenator();
  DictionaryHyphenator(const DictionaryHyphenator&) = delete;
  DictionaryHyphenator& operator=(const DictionaryHyphenator&) = delete;

  std::string hyphenate(std::string_view text) const;

 private:
  explicit DictionaryHyphenator(HyphenDict* dict) : dict_(dict) {}
  HyphenDict* dict_;
};

}  // namespace vorin

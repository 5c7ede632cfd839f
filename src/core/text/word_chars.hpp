#pragma once
// The characters that stand as a word of their own (CJK ideographs, Hangul
// syllables, kana), shared by the retrieval tokens and the memory text shape.

namespace vorin {

inline bool is_single_char_word(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace vorin

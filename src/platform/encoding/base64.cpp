/*
 * Encodes and decodes base64 through libsodium, and checks standard base64 text without decoding
 * it. Decoding succeeds only when the library has read the text to its end. Standard text first
 * passes base64_decoded_size, which tests length, padding and alphabet; the alphabet test is
 * shared with is_base64_alphabet.
 */
#include "platform/encoding/base64.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vorin {

namespace {

std::string encode(std::string_view bytes, int variant) {
  // The length counts a terminating NUL: three bytes need room for five characters, and four
  // remain after the resize.
  const std::size_t room = sodium_base64_encoded_len(bytes.size(), variant);
  std::string out(room, '\0');
  sodium_bin2base64(out.data(), room, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
  out.resize(room - 1);  // the terminating NUL
  return out;
}

}  // namespace

std::string base64_encode(std::string_view bytes) { return encode(bytes, sodium_base64_VARIANT_ORIGINAL); }

std::string base64url_encode(std::string_view bytes) {
  return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> base64url_decode(std::string_view text) {
  // The division drops up to three trailing digits, and the extra 3 bytes make room for what they
  // hold.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // With an end pointer given, the library stops at a foreign character and still reports success,
  // so the end is compared too.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // The library reads a byte past ASCII as some letter: the alphabet is checked first.
  if (!base64_decoded_size(text)) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  bytes.resize(length);
  return bytes;
}

namespace {

constexpr std::array<bool, 256> base64_digit_table() {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  table['+'] = true;
  table['/'] = true;
  return table;
}

constexpr std::array<bool, 256> kBase64Digits = base64_digit_table();

// Sixteen letters at a time by ranges (a screenshot's text runs to megabytes), the rest by the table.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Collects mismatches over the whole text without stopping at the first one.
bool all_digits(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  Bytes16 bad{};
  for (; end - at >= 16; at += 16) {
    Bytes16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    // Setting bit 0x20 folds capitals onto small letters. The subtraction wraps in unsigned bytes,
    // so one comparison checks both ends: '[' gives 26 and '@' gives 255, both refused.
    const auto letter = static_cast<Bytes16>((bytes | 0x20) - 'a') < 26;
    const auto digit = static_cast<Bytes16>(bytes - '0') < 10;
    bad |= ~static_cast<Bytes16>(letter | digit | (bytes == '+') | (bytes == '/'));
  }
  bool all = true;
  for (int i = 0; i < 16; ++i) all &= bad[i] == 0;
  for (; at != end; ++at) all &= kBase64Digits[static_cast<unsigned char>(*at)];
  return all;
}

}  // namespace

bool is_base64_alphabet(std::string_view text) {
  // For an empty text or one of "=" alone nothing is found, and the wrapping arithmetic gives the
  // full size: "==" has padding 2.
  const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
  return all_digits(text.substr(0, text.size() - std::min(padding, text.size())));
}

std::optional<std::size_t> base64_decoded_size(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // At most two "=" count as padding; a third stays in the text and fails the digit check.
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  if (!all_digits(text.substr(0, text.size() - padding))) return std::nullopt;
  // "QUI=" gives 4 / 4 * 3 - 1 = 2 bytes.
  return text.size() / 4 * 3 - padding;
}

}  // namespace vorin

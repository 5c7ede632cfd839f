/*
 * Reads minisign public keys and signatures and checks bytes against them with libsodium. Both
 * parsers share one routine that tries the text as file contents first and then as base64 of such
 * contents. Parsing settles only the form: line layout, sizes and algorithm letters. Verification
 * compares the key ids and checks two signatures, one over the hash of the bytes and one over the
 * trusted comment, and returns the comment only when both hold.
 */
#include "platform/minisign/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

#include "base/utf8.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The trailing space belongs to the prefix, so the comment proper starts right after it.
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

AppError bad_key() { return AppError::invalid("not a minisign public key"); }
AppError bad_signature_text() { return AppError::invalid("not a minisign signature"); }

// Strict standard base64 as bytes: the whole text, canonical "=" padding, nothing ignored.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  auto decoded = base64_decode(text);
  if (!decoded) return std::nullopt;
  return std::vector<std::uint8_t>(decoded->begin(), decoded->end());
}

// The lines are views into `text`, which must outlive them. A final newline adds no empty line,
// but inner blank lines count: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

template <typename Parsed>
Result<Parsed> parse_either_form(std::string_view text, Result<Parsed> (*parse_file)(std::string_view),
                                 AppError (*failure)()) {
  const std::string_view trimmed = trim_white_space(text);
  // The two forms cannot be confused: the first line of a file holds spaces and a colon, which are
  // not in the base64 alphabet.
  if (auto parsed = parse_file(trimmed)) return parsed;
  const auto decoded = decode_base64(trimmed);
  if (!decoded) return failure();
  // Views the buffer owned by `decoded`; this is sound because both parsers copy what they keep
  // into arrays and strings.
  const std::string_view inner(reinterpret_cast<const char*>(decoded->data()), decoded->size());
  if (!is_valid_utf8(inner)) return failure();
  // Goes straight to the file parser, so only one layer of base64 is unwrapped.
  return parse_file(trim_white_space(inner));
}

Result<MinisignKey> parse_key_file(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrustedPrefix)) return bad_key();
  const auto bytes = decode_base64(trim_white_space(lines[1]));
  // 42 bytes are 2 algorithm letters, 8 of key id and 32 of key. The letters are "Ed" here even
  // though accepted signatures carry "ED".
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') return bad_key();
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (!trim_white_space(lines[i]).empty()) return bad_key();
  }
  MinisignKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, 8);
  std::memcpy(key.public_key.data(), bytes->data() + 10, 32);
  return key;
}

Result<MinisignSignature> parse_signature_file(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
    return bad_signature_text();
  }
  // Anything but white space after the fourth line refuses the text.
  for (std::size_t i = 4; i < lines.size(); ++i) {
    if (!trim_white_space(lines[i]).empty()) return bad_signature_text();
  }
  const auto signature = decode_base64(trim_white_space(lines[1]));
  const auto global = decode_base64(trim_white_space(lines[3]));
  // 74 bytes are 2 algorithm letters, 8 of key id and 64 of signature; the global signature is 64
  // bare bytes.
  if (!signature || signature->size() != 74 || !global || global->size() != 64) return bad_signature_text();
  MinisignSignature parsed;
  const char a = static_cast<char>((*signature)[0]);
  const char b = static_cast<char>((*signature)[1]);
  // The legacy letters still parse, so that minisign_verify can refuse them with a message of
  // their own.
  if (a != 'E' || (b != 'D' && b != 'd')) return bad_signature_text();
  parsed.prehashed = b == 'D';
  std::memcpy(parsed.key_id.data(), signature->data() + 2, 8);
  std::memcpy(parsed.signature.data(), signature->data() + 10, 64);
  // Not trimmed: the global signature covers the comment's exact bytes, so losing a trailing space
  // would make the check fail.
  parsed.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  std::memcpy(parsed.global_signature.data(), global->data(), 64);
  return parsed;
}

}  // namespace

Result<MinisignKey> parse_minisign_key(std::string_view text) {
  return parse_either_form<MinisignKey>(text, parse_key_file, bad_key);
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  return parse_either_form<MinisignSignature>(text, parse_signature_file, bad_signature_text);
}

Result<std::string> minisign_verify(const MinisignKey& key, const MinisignSignature& signature,
                                    std::span<const std::uint8_t> bytes) {
  // Repeated calls are harmless: sodium_init returns 1 when the library is already set up, and
  // only a negative result is a failure.
  if (sodium_init() < 0) return AppError::invalid("the signature check is not available");
  if (!signature.prehashed) return AppError::invalid("a legacy signature is not accepted");
  // The id proves nothing by itself; comparing it first gives a clearer error than a failed
  // signature would.
  if (signature.key_id != key.key_id) return AppError::invalid("signed with another key");
  std::array<std::uint8_t, 64> hash{};
  // Unkeyed BLAKE2b with a 64-byte result; the signature is over this hash, not over the bytes.
  crypto_generichash(hash.data(), hash.size(), bytes.data(), bytes.size(), nullptr, 0);
  if (crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(), key.public_key.data()) != 0) {
    return AppError::invalid("the signature does not match the file");
  }
  // The signed message is the 64 signature bytes followed by the comment, which ties the comment
  // to this signature: a 20-byte comment makes 84 bytes.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.public_key.data()) != 0) {
    return AppError::invalid("the trusted comment does not match its signature");
  }
  return signature.trusted_comment;
}

Result<std::string> minisign_verify_text(std::string_view key_text, std::string_view signature_text,
                                         std::span<const std::uint8_t> bytes) {
  const MinisignKey key = TRY(parse_minisign_key(key_text));
  const MinisignSignature signature = TRY(parse_minisign_signature(signature_text));
  return minisign_verify(key, signature, bytes);
}

}  // namespace vorin

#pragma once
// Detached signatures in the minisign format: a public-key file, a signature file, and the
// check of a file's bytes against them. Only pre-hashed signatures (algorithm "ED", over the
// file's 64-byte BLAKE2b hash) are accepted; the legacy form that signs the bytes themselves is
// refused, as is a signature made with another key or whose trusted comment was altered.
//
// Both texts may also be given as the standard base64 of the file text (one line, as build
// settings and manifests carry them).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

struct MinisignKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> public_key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED"; false for the legacy "Ed"
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: ", as signed
  std::array<std::uint8_t, 64> global_signature{};
};

// An untrusted-comment line, then the base64 key line; or the base64 of that text.
// Errors are `invalid` with a fixed message (nothing of the input is echoed).
Result<MinisignKey> parse_minisign_key(std::string_view text);

// Untrusted comment, base64 signature, "trusted comment: " line, base64 global signature;
// or the base64 of that text.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// The verified trusted comment when `bytes` carry a valid pre-hashed signature by `key`.
Result<std::string> minisign_verify(const MinisignKey& key, const MinisignSignature& signature,
                                    std::span<const std::uint8_t> bytes);

// Parses both texts and verifies: the one call most callers need.
Result<std::string> minisign_verify_text(std::string_view key_text, std::string_view signature_text,
                                         std::span<const std::uint8_t> bytes);

}  // namespace vorin

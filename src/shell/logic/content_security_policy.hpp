#pragma once
// The page's content-security policy: seven directives; the script sources are extended by the
// hash sources of the embedded scripts and the page's inline scripts.

#include <span>
#include <string>
#include <string_view>

namespace vorin {

std::string content_security_policy(std::span<const std::string_view> script_hashes);

// The hash source of a script's bytes: "'sha256-" + standard base64 of SHA-256 + "'".
std::string script_hash_source(std::string_view script_bytes);

}  // namespace vorin

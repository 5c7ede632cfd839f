/*
 * Builds the policy text from fixed directives, the app's own origins and the given script hashes.
 */
#include "shell/logic/content_security_policy.hpp"

#include "platform/crypto/sha256.hpp"
#include "platform/encoding/base64.hpp"
#include "shell/logic/app_origins.hpp"

namespace vorin {

std::string content_security_policy(std::span<const std::string_view> script_hashes) {
  std::string script_src = "script-src 'self' 'wasm-unsafe-eval'";
  // Hashes are appended as they come, so each must already be quoted, in the form
  // script_hash_source returns.
  for (const auto hash : script_hashes) {
    script_src += ' ';
    script_src += hash;
  }
  // Goes into both connect-src and img-src, so the page can fetch assets as well as show them.
  const std::string asset_sources = std::string(kAssetScheme) + ": " + std::string(kAssetHttpOrigin);
  return "default-src 'self'; " + script_src + "; worker-src 'self'; connect-src 'self' ipc: " +
         std::string(kIpcHttpOrigin) + " " + asset_sources + "; img-src 'self' data: blob: " + asset_sources +
         "; style-src 'self' 'unsafe-inline'; font-src 'self' data:";
}

std::string script_hash_source(std::string_view script_bytes) {
  return "'sha256-" + base64_encode(sha256_digest(script_bytes)) + "'";
}

}  // namespace vorin

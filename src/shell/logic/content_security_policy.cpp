#include "shell/logic/content_security_policy.hpp"

#include <sodium.h>

#include "shell/logic/app_origins.hpp"

namespace vorin {

std::string content_security_policy(std::span<const std::string_view> script_hashes) {
  std::string script_src = "script-src 'self' 'wasm-unsafe-eval'";
  for (const auto hash : script_hashes) {
    script_src += ' ';
    script_src += hash;
  }
  const std::string asset_sources = std::string(kAssetScheme) + ": " + std::string(kAssetHttpOrigin);
  return "default-src 'self'; " + script_src + "; worker-src 'self'; connect-src 'self' ipc: " +
         std::string(kIpcHttpOrigin) + " " + asset_sources + "; img-src 'self' data: blob: " + asset_sources +
         "; style-src 'self' 'unsafe-inline'; font-src 'self' data:";
}

std::string script_hash_source(std::string_view script_bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script_bytes.data()), script_bytes.size());
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

}  // namespace vorin

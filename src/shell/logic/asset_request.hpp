#pragma once
// The decisions of the "vorin-asset" scheme: which project file a request names, whether it
// may be served, and the response (status, headers, body). Read-only; no project lock.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin::asset_scheme {

// "%" and two hexadecimal digits give that byte; any other "%" or a result that is not UTF-8
// gives nothing.
std::optional<std::string> percent_decode(std::string_view text);
// An ASCII letter, then letters, digits, "+", "." or "-", then ":".
bool is_url_scheme(std::string_view text);
// "image/png", "image/jpeg", "image/gif" or "image/webp" by the lower-cased extension.
std::optional<std::string_view> image_mime_for_ext(std::string_view name);

// The request's path loses one leading "/" ("/" when the URL had none).
std::string request_path_of(std::string_view url_path);

enum class AssetOutcome { Found, Refused, NotFound };

struct AssetRead {
  AssetOutcome outcome = AssetOutcome::NotFound;
  std::string bytes;
  std::string_view mime;
};

// Resolves a request path (still percent-encoded) inside the project root and reads the file.
AssetRead read_asset_for_protocol(const std::filesystem::path& root, std::string_view request_path);

struct AssetResponse {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// 200 with the file and its headers; 403 for refused; 404 with no project or no file.
// "Access-Control-Allow-Origin" echoes `origin` only when it is one of `allowed_origins`.
AssetResponse build_asset_response(const std::optional<std::filesystem::path>& root, std::string_view request_path,
                                   const std::optional<std::string>& origin,
                                   std::span<const std::string_view> allowed_origins);

}  // namespace vorin::asset_scheme

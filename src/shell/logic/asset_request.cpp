/*
 * Turns a request path into a file under a root folder and an HTTP-like response. The path is
 * percent-decoded once, checked as text, matched to a permitted type, and only then resolved on
 * disk, where the canonical path must still lie inside the root. Refusals become 403 and missing
 * or unreadable files 404; the body is filled for 200 alone.
 */
#include "shell/logic/asset_request.hpp"

#include <algorithm>
#include <system_error>

#include "core/files/atomic_file.hpp"
#include "base/utf8.hpp"

namespace vorin::asset_scheme {
namespace {

namespace fs = std::filesystem;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// fs::canonical follows symbolic links and needs the path to exist, so a missing file gives
// nullopt here.
std::optional<fs::path> canonical_path_opt(const fs::path& path) {
  std::error_code ec;
  auto out = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return out;
}

// `inner` lies strictly inside `outer` (both canonical).
bool strictly_inside(const fs::path& inner, const fs::path& outer) {
  // Compares whole components, so "/a/bc" is not inside "/a/b"; equal paths fail because no
  // component is left over.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return i != inner.end();
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Two more characters are needed: "%4" has size 2 and is rejected, while "%41" passes and
    // gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex_value(text[i + 1]);
    const int lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // Checked after decoding, since escapes can produce bytes that are not UTF-8, as a lone %FF
  // does.
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

// True when a letter and further scheme characters run up to a colon: "file:x" and "c:" match,
// "a/b:c" does not because the slash comes first.
bool is_url_scheme(std::string_view text) {
  if (text.empty() || !ascii_letter(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!(ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-')) return false;
  }
  return false;
}

std::optional<std::string_view> image_mime_for_ext(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string ext = lower_ascii(name.substr(dot + 1));
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "webp") return "image/webp";
  return std::nullopt;
}

std::string request_path_of(std::string_view url_path) {
  if (url_path.empty()) url_path = "/";
  // Drops one slash only: "//x.png" becomes "/x.png", which read_asset_for_protocol refuses.
  if (url_path.front() == '/') url_path.remove_prefix(1);
  return std::string(url_path);
}

AssetRead read_asset_for_protocol(const fs::path& root, std::string_view request_path) {
  const AssetRead refused{AssetOutcome::Refused, {}, {}};
  const AssetRead not_found{AssetOutcome::NotFound, {}, {}};
  const auto decoded = percent_decode(request_path);
  if (!decoded || decoded->empty() || decoded->find_first_of("\\:") != std::string::npos ||
      decoded->front() == '/' || is_url_scheme(*decoded) || decoded->find('\0') != std::string::npos)
    return refused;
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (true) {
    const auto slash = decoded->find('/', pos);
    const std::string_view part = std::string_view(*decoded).substr(pos, slash == std::string::npos ? slash : slash - pos);
    // An empty part comes from "a//b" or a trailing slash; the last test also turns away hidden
    // files and folders.
    if (part.empty() || part == "." || part == ".." || part.front() == '.') return refused;
    parts.push_back(part);
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  std::string_view mime;
  bool pdf = false;
  // PDFs need a first folder named exactly "research": "research/a.PDF" passes, "a.pdf" does not.
  if (auto image = image_mime_for_ext(*decoded)) {
    mime = *image;
  } else if (lower_ascii(*decoded).ends_with(".pdf") && parts.size() >= 2 && parts[0] == "research") {
    mime = "application/pdf";
    pdf = true;
  } else {
    return refused;
  }
  const auto canonical_root = canonical_path_opt(root);
  if (!canonical_root) return not_found;
  const auto file = canonical_path_opt(root / *decoded);
  if (!file) return not_found;
  // A link inside the root can resolve to a place outside it, which the checks on the text can't
  // see.
  if (!strictly_inside(*file, *canonical_root)) return refused;
  if (pdf) {
    // The text began with "research/", but a link there could lead elsewhere in the root, so the
    // resolved file is checked again.
    const auto research = canonical_path_opt(*canonical_root / "research");
    if (!research || !strictly_inside(*file, *research)) return refused;
  }
  auto bytes = read_whole_file(*file);
  if (!bytes) return not_found;
  return AssetRead{AssetOutcome::Found, std::move(*bytes), mime};
}

AssetResponse build_asset_response(const std::optional<fs::path>& root, std::string_view request_path,
                                   const std::optional<std::string>& origin,
                                   std::span<const std::string_view> allowed_origins) {
  if (!root) return AssetResponse{404, {}, {}};
  AssetRead read = read_asset_for_protocol(*root, request_path);
  if (read.outcome == AssetOutcome::Refused) return AssetResponse{403, {}, {}};
  if (read.outcome == AssetOutcome::NotFound) return AssetResponse{404, {}, {}};
  AssetResponse response{200, {}, std::move(read.bytes)};
  // The origin is echoed only on an exact match with the list; without this header a browser keeps
  // the response from a cross-origin script.
  if (origin && std::find(allowed_origins.begin(), allowed_origins.end(), *origin) != allowed_origins.end())
    response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
  response.headers.emplace_back("Content-Type", std::string(read.mime));
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("Cache-Control", "no-cache");
  return response;
}

}  // namespace vorin::asset_scheme

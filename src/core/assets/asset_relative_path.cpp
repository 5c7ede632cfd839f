/*
 * Builds the link by dropping the leading folders both paths share, climbing out of the document's
 * remaining folders with "..", and encoding each asset part on its own so that the "/" between
 * parts stays a separator.
 */
#include "core/assets/asset_relative_path.hpp"

#include <vector>

#include "core/text/split_at.hpp"

namespace vorin {
namespace {

bool stays_plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string url_safe_asset_name(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (stays_plain(c)) {
      out += c;
      continue;
    }
    // A plain char may be negative and would index outside kHex. A space, byte 32, gives 2 and 0,
    // so "%20".
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

std::string asset_relative_path(std::string_view doc_path, std::string_view asset_path) {
  std::vector<std::string_view> folder = split_at(doc_path, '/');
  folder.pop_back();
  const std::vector<std::string_view> asset = split_at(asset_path, '/');
  // The asset's last part is kept out of the comparison, so its file name is written even when all
  // folders match: a/b.md and a/x.png give "x.png".
  std::size_t shared = 0;
  while (shared < folder.size() && shared + 1 < asset.size() && folder[shared] == asset[shared]) ++shared;
  std::string out;
  for (std::size_t i = shared; i < folder.size(); ++i) {
    if (!out.empty()) out += '/';
    out += "..";
  }
  for (std::size_t i = shared; i < asset.size(); ++i) {
    if (!out.empty()) out += '/';
    out += url_safe_asset_name(asset[i]);
  }
  return out;
}

}  // namespace vorin

/*
 * Takes names, extensions and paths apart for the import readers and writer. The path routines cut
 * both folders at "/" and count the steps not shared from the start, while the name routines test
 * or rebuild text byte by byte with ASCII rules. The functions keep no state, so they can be
 * called in any order.
 */
#include "core/import/import_names.hpp"

#include "core/files/path_component.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The parts are views into `path`, so its text must outlive them. An empty path gives one empty
// part, or none with skip_empty.
std::vector<std::string_view> split_components(std::string_view path, bool skip_empty) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                     : slash - start);
    if (!(skip_empty && part.empty())) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::size_t component_distance(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  // The steps up from one folder to the shared parent and down to the other: "a/b/c" and "a/d"
  // share 1 part, so 3 + 2 - 2 = 3.
  return a.size() + b.size() - 2 * common;
}

}  // namespace

std::string picture_placeholder(std::string_view alt, std::string_view asset_name) {
  std::string out = "![";
  out += alt;
  out += "](";
  out += kPlaceholderStart;
  out += kPlaceholderScheme;
  out += asset_name;
  out += kPlaceholderEnd;
  out += ")";
  return out;
}

std::string strip_order_prefix(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits == 0) return std::string(name);
  std::size_t rest = digits;
  while (rest < name.size() && (name[rest] == ' ' || name[rest] == '.' || name[rest] == '_' || name[rest] == '-')) {
    ++rest;
  }
  const std::string_view remainder = name.substr(rest);
  // The trimmed text only decides: "12 - " would leave nothing and stays whole, while a kept
  // remainder is returned untrimmed.
  if (trim_white_space(remainder).empty()) return std::string(name);
  return std::string(remainder);
}

std::optional<std::string> normalize_extension(std::string_view extension) {
  // The extension comes without its dot: ".md" is refused at the first character.
  if (extension.empty() || extension.size() > 10) return std::nullopt;
  std::string out;
  for (char c : extension) {
    if (!is_ascii_alnum(c)) return std::nullopt;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

bool is_strict_file_name(std::string_view name) { return is_plain_path_component(name, true); }

// True at the first byte outside the set: "Ch-1" gives true, "ch-1" and an empty text give false.
bool skip_slug_chars(std::string_view text) {
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return true;
  }
  return false;
}

// True for "3g", false for "3fA" and for an empty text.
bool all_chars_match(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return true;
  }
  return false;
}

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

NearestPath nearest_path(std::string_view folder, const std::vector<std::string>& candidates, NearestPath best) {
  const auto from = split_components(folder, false);
  for (const std::string& candidate : candidates) {
    const std::size_t slash = candidate.rfind('/');
    const std::string_view its_folder =
        slash == std::string::npos ? std::string_view() : std::string_view(candidate).substr(0, slash);
    const std::size_t distance = component_distance(from, split_components(its_folder, false));
    // The given best sets the bar: one with distance 0, the struct's default, can't be beaten.
    if (distance < best.distance) best = NearestPath{distance, candidate};
  }
  return best;
}

// Empty steps are dropped, so "a//b/" and "a/b" are at distance 0.
std::size_t folder_distance(std::string_view a, std::string_view b) {
  return component_distance(split_components(a, true), split_components(b, true));
}

}  // namespace vorin

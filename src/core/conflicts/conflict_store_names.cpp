/*
 * Builds and takes apart the file names of the conflict store, without touching the disk. A copy's
 * name is picked against the names the caller says exist; notice and resolution names are then
 * derived from it by hash, so a stored name leads back to its companion files.
 */
#include "core/conflicts/conflict_store_names.hpp"

#include "core/conflicts/conflict_names.hpp"
#include "core/values/content_hash.hpp"
#include "core/values/object_id.hpp"
#include "platform/json/json_codec.hpp"

namespace vorin {

namespace {

// A name counts as taken when only its sidecar or saved resolution is left, so a new copy can't
// inherit another copy's records.
bool taken(const std::set<std::string>& names, const std::string& candidate) {
  return names.contains(candidate) || names.contains(candidate + ".json") ||
         names.contains(resolve_file_name(candidate));
}

bool all_digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !all_digits(text)) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, so nothing wraps: after 1844674407370955161 a next digit
    // of 5 still fits, while 6 would pass UINT64_MAX and gives no value.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::string stored_copy_name(const std::set<std::string>& store_names, std::string_view original_name,
                             ConflictSource source, std::int64_t scan_seconds) {
  auto [stem, extension] = split_stem_extension(original_name);
  std::string base = std::string(stem) + "." + std::string(json_enum_text(source)) + "." +
                     std::to_string(scan_seconds < 0 ? 0 : scan_seconds) + ".theirs";
  std::string candidate = base + std::string(extension);
  for (std::uint64_t n = 2; taken(store_names, candidate); ++n)
    candidate = base + "-" + std::to_string(n) + std::string(extension);
  return candidate;
}

std::optional<StoredCopyName> parse_stored_copy_name(std::string_view name) {
  if (!name.ends_with(".md")) return std::nullopt;
  std::string_view head = name.substr(0, name.size() - 3);
  // The counter is cut off only when ".theirs" stands right before the last dash, so a dash inside
  // the original's stem is left alone.
  if (std::size_t dash = head.rfind('-'); dash != std::string_view::npos) {
    if (all_digits(head.substr(dash + 1)) && head.substr(0, dash).ends_with(".theirs")) head = head.substr(0, dash);
  }
  if (!head.ends_with(".theirs")) return std::nullopt;
  head.remove_suffix(7);
  // Split from the right, because the first part may hold dots itself: "My.notes.ab.50" gives
  // "My.notes", "ab" and 50.
  std::size_t c_dot = head.rfind('.');
  if (c_dot == std::string_view::npos) return std::nullopt;
  std::string_view c = head.substr(c_dot + 1);
  std::string_view rest = head.substr(0, c_dot);
  std::size_t b_dot = rest.rfind('.');
  if (b_dot == std::string_view::npos) return std::nullopt;
  std::string_view a = rest.substr(0, b_dot);
  std::string_view b = rest.substr(b_dot + 1);
  auto seconds = parse_seconds(c);
  if (a.empty() || !is_safe_id(b) || !seconds) return std::nullopt;
  return StoredCopyName{std::string(b), *seconds};
}

std::string notice_name(std::string_view stored_name) { return ".notice-" + content_hash(stored_name); }

std::string resolve_file_name(std::string_view stored_name) {
  return ".resolve-" + content_hash(stored_name) + ".json";
}

std::string resolve_file_path(std::string_view stored_name) {
  return std::string(kConflictStore) + "/" + resolve_file_name(stored_name);
}

std::string resolve_data_path(std::string_view stored_name) {
  std::string path = resolve_file_path(stored_name);
  // The path ends in ".json"; swapping just those five characters keeps the hash the same for both
  // twins.
  path.replace(path.size() - 5, 5, ".data");
  return path;
}

}  // namespace vorin

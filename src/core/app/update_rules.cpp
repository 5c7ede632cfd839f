/*
 * Decides from its arguments alone, with no state or lock of its own, so the caller supplies the
 * clock, the settings and the running version. Version or signature text that can't be read counts
 * as absent.
 */
#include "core/app/update_rules.hpp"

#include "base/utf8.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/minisign/minisign.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

bool next_check_due(const UpdateFile& file, const std::optional<DisabledReason>& disabled, bool manual,
                    const DateTime& now, const SemanticVersion& running) {
  if (disabled) return false;
  if (manual) return true;
  if (!file.auto_update || !file.note_seen) return false;
  // A release found before that is not running yet (its package was lost with a restart).
  const auto found = file.last_found ? parse_semantic_version(*file.last_found) : std::nullopt;
  // Worked out anew on each call, so an entry left in the file stops forcing checks once that
  // release is the running one.
  const bool found_before = found && release_is_newer(running, *found);
  if (!file.checked_at || now.is_before(*file.checked_at)) return true;
  // With the last check at second 1,000,000 the next is due from 1,086,400 on.
  return found_before || now.unix_seconds - file.checked_at->unix_seconds >= kUpdateCheckInterval;
}

std::string_view flavour_package_prefix(UpdateFlavour flavour) {
  return flavour == UpdateFlavour::Plain ? "vorin_" : "vorin-ai_";
}

bool release_flavour_ok(const Url& release_url, UpdateFlavour flavour) {
  // back() needs at least one segment.
  if (release_url.has_opaque_path || release_url.path.empty()) return false;
  return release_url.path.back().starts_with(flavour_package_prefix(flavour));
}

std::optional<std::string> signed_file_name(std::string_view signature) {
  const auto decoded = base64_decode(trim_white_space(signature));
  if (!decoded || !is_valid_utf8(*decoded)) return std::nullopt;
  const auto parsed = parse_minisign_signature(*decoded);
  if (!parsed.ok()) return std::nullopt;
  std::string_view comment = parsed.value().trusted_comment;
  // Fields are split at tabs: "timestamp:1", a tab and "file:a.zip" drop 12 characters in the
  // first round and give "a.zip" in the second. The last piece has no tab and is taken to the end.
  for (;;) {
    const std::size_t tab = comment.find('\t');
    const std::string_view piece = comment.substr(0, tab);
    if (piece.starts_with("file:")) return std::string(piece.substr(5));
    if (tab == std::string_view::npos) return std::nullopt;
    comment.remove_prefix(tab + 1);
  }
}

}  // namespace vorin

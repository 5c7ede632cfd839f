/*
 * Writes a version's commit message and reads its trailers back. The writer puts the summary line
 * first and the trailers in one block after an empty line; the reader goes to the last empty line
 * and splits what follows into keys and values. Kinds and reasons are stored by name, through two
 * tables that serve both directions, so changing a name there makes messages already written
 * unreadable for that kind or reason.
 */
#include "core/history/commit_message.hpp"

#include <array>
#include <charconv>

#include "base/utf8.hpp"
#include "platform/unicode/collapse_white_space.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// A name's position is its enumerator's value, since the lookups cast between the two. The order
// must therefore follow VersionKind, and a new kind needs its name at the matching place.
constexpr std::array<std::string_view, 6> kKindNames = {"checkpoint", "snapshot", "restore",
                                                        "replace",    "resolve",  "apply"};
// Indexed by CheckpointReason in the same way, so the order here must follow that enum.
constexpr std::array<std::string_view, 13> kReasonNames = {
    "idle",          "interval",       "blur",   "close",         "before_replace",
    "before_restore", "before_resolve", "manual", "before_delete", "before_revision_end",
    "before_research_remove", "before_apply", "before_sync"};

std::string summary_line(const CommitText& text, const std::string& title) {
  auto with_title = [&](std::string_view word) {
    return title.empty() ? std::string(word) : std::string(word) + ": " + title;
  };
  switch (text.kind) {
    case VersionKind::Checkpoint:
      // A checkpoint without a reason reads "Checkpoint ()"; its title is not in the summary, only
      // in the trailer.
      return "Checkpoint (" + std::string(text.reason ? checkpoint_reason_text(*text.reason) : "") + ")";
    case VersionKind::Snapshot: return with_title("Snapshot");
    case VersionKind::Restore: return with_title("Restore");
    case VersionKind::Replace: return with_title("Replace");
    case VersionKind::Resolve: return "Resolve a sync conflict";
    case VersionKind::Apply: return with_title("Apply");
  }
  return "Checkpoint ()";
}

}  // namespace

std::string_view version_kind_text(VersionKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string_view checkpoint_reason_text(CheckpointReason reason) {
  return kReasonNames[static_cast<std::size_t>(reason)];
}

std::optional<VersionKind> version_kind_named(std::string_view text) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == text) return static_cast<VersionKind>(i);
  return std::nullopt;
}

std::optional<CheckpointReason> checkpoint_reason_named(std::string_view text) {
  for (std::size_t i = 0; i < kReasonNames.size(); ++i)
    if (kReasonNames[i] == text) return static_cast<CheckpointReason>(i);
  return std::nullopt;
}

std::string write_commit_message(const CommitText& text) {
  // A line break left in the title would split the summary and the trailer that carry it, and an
  // empty line would start a new paragraph and cut off the trailers before it.
  const std::string title = text.title ? collapse_white_space(*text.title) : std::string();
  const std::string origin = text.origin ? collapse_white_space(*text.origin) : std::string();
  std::string out = summary_line(text, title);
  out += "\n\nVorin-Kind: ";
  out += version_kind_text(text.kind);
  out += "\n";
  if (text.reason) out += "Vorin-Reason: " + std::string(checkpoint_reason_text(*text.reason)) + "\n";
  // A device that is present gets its line even when empty, unlike the title and origin below,
  // which are left out when empty.
  if (text.device) out += "Vorin-Device: " + collapse_white_space(*text.device) + "\n";
  out += "Vorin-Words: " + std::to_string(text.counts.words) + "\n";
  out += "Vorin-Chars: " + std::to_string(text.counts.chars) + "\n";
  if (!title.empty()) out += "Vorin-Title: " + title + "\n";
  if (!origin.empty()) out += "Vorin-Origin: " + origin + "\n";
  return out;
}

std::map<std::string, std::string> read_trailers(std::string_view message) {
  std::map<std::string, std::string> out;
  std::string_view text = message;
  // Text that is not valid UTF-8 is read as empty, which gives an empty map.
  if (!is_valid_utf8(text)) text = {};
  // The end is trimmed first, because trailing empty lines would otherwise make the last paragraph
  // an empty one.
  text = trim_white_space_end(text);
  // Without an empty line the whole message is searched, so a lone "Snapshot: Draft" yields the
  // key "Snapshot".
  if (const auto last = text.rfind("\n\n"); last != std::string_view::npos) text = text.substr(last + 2);
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Only the first ": " splits the line: "Vorin-Title: Part 1: Home" gives the value "Part 1:
    // Home". Lines without one are skipped.
    if (const auto colon = line.find(": "); colon != std::string_view::npos) {
      const std::string_view key = trim_white_space(line.substr(0, colon));
      const std::string_view value = trim_white_space(line.substr(colon + 2));
      out[std::string(key)] = std::string(value);
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  return out;
}

std::optional<std::uint32_t> read_trailer_count(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters and overflow both give no count: "12 words" and "4294967296" are refused,
  // while "0" is a valid count.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vorin

/*
 * Turns the filled-in form and the installation's details into one JSON object. Required input is
 * judged first, in the order story, email, screenshot, and a failure returns before any
 * diagnostics are looked at. The remaining fields pass through filters that narrow them to short
 * codes, digits or plain locale letters, and a key whose value is filtered away is left out of the
 * object. The trimmed views point into the draft and become strings only when they are put in the
 * body.
 */
#include "core/reports/bug_report.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "core/app/crash_log_reader.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::size_t kMaxEmailBytes = 254;
constexpr std::size_t kMaxEntries = 20;
constexpr std::size_t kMaxErrorBytes = 200;
constexpr std::size_t kMaxSyncBytes = 80;
constexpr std::size_t kMaxLocaleChars = 20;

// Counts characters rather than bytes: a two-byte "é" adds one. A byte that does not decode also
// counts as one, and stepping over it keeps the loop from standing still.
std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    char32_t ignored = 0;
    const std::size_t length = decode_utf8(text, pos, ignored);
    pos += length == 0 ? 1 : length;
  }
  return count;
}

bool holds_white_space(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, pos, c);
    if (is_white_space(c)) return true;
    pos += length == 0 ? 1 : length;
  }
  return false;
}

bool is_email_shaped(std::string_view email) {
  if (email.size() > kMaxEmailBytes || holds_white_space(email)) return false;
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view domain = email.substr(at + 1);
  return domain.find('.') != std::string_view::npos && !domain.starts_with('.') && !domain.ends_with('.');
}

// word:word, each word one or more of the characters `word_char` accepts.
template <class WordChar>
bool is_code_pair(std::string_view entry, WordChar word_char) {
  // Only the first colon is exempt from `word_char`. Neither character test used here accepts a
  // colon, so "a:b:c" fails at the second one, and ":b" and "a:" fail for an empty word.
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == entry.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i != colon && !word_char(entry[i])) return false;
  }
  return true;
}

bool is_error_char(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool is_sync_char(char c) { return is_error_char(c) || (c >= '0' && c <= '9'); }

// Keeps the first of equal entries, in their given order. An entry over `max_bytes` is dropped
// whole rather than cut, since a shortened code could pass for a different one.
template <class WordChar>
std::vector<std::string> kept_codes(const std::vector<std::string>& entries, WordChar word_char,
                                    std::size_t max_bytes) {
  std::vector<std::string> kept;
  for (const std::string& entry : entries) {
    if (entry.size() > max_bytes || !is_code_pair(entry, word_char)) continue;
    if (std::find(kept.begin(), kept.end(), entry) != kept.end()) continue;
    kept.push_back(entry);
  }
  // The cap comes after duplicates are gone, so 30 entries with 12 distinct valid codes give 12,
  // not fewer.
  if (kept.size() > kMaxEntries) kept.resize(kMaxEntries);
  return kept;
}

// `least` must be 1 or more for an empty text to fail, because all_of is true of an empty range.
bool is_digits(std::string_view text, std::size_t least, std::size_t most) {
  return text.size() >= least && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_window_size(std::string_view size) {
  // "1280x720" splits at index 4 into "1280" and "720", each of two to five digits. A second "x"
  // lands in the right half and fails the digit test.
  const std::size_t x = size.find('x');
  return x != std::string_view::npos && is_digits(size.substr(0, x), 2, 5) && is_digits(size.substr(x + 1), 2, 5);
}

// Unfit characters are skipped, not replaced, and do not count toward the limit: "en_US.UTF-8"
// becomes "enUSUTF-8". A locale with nothing left becomes "en".
std::string cleaned_locale(std::string_view locale) {
  std::string out;
  for (const char c : locale) {
    if (out.size() == kMaxLocaleChars) break;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') out += c;
  }
  return out.empty() ? "en" : out;
}

// The screenshot's text after its data-URL prefix, once its type and size have passed.
Result<std::string> checked_screenshot(const ReportScreenshot& shot) {
  if (shot.media_type != "image/png" && shot.media_type != "image/jpeg") {
    return AppError::invalid("a screenshot must be a PNG or a JPEG");
  }
  std::string_view data = trim_white_space(shot.data);
  // Bare base64 is taken as well as a data URL. The marker holds a comma, which base64 text never
  // does, so bare data cannot match by accident; 7 is the marker's length.
  if (const std::size_t marker = data.find("base64,"); marker != std::string_view::npos) {
    data.remove_prefix(marker + 7);
  }
  const auto bytes = base64_decoded_size(data);
  if (!bytes) return AppError::invalid("the screenshot isn't readable");
  // The limit applies to the decoded picture. Its base64 text is about a third longer, up to
  // 2,796,204 characters for 2,097,152 bytes.
  if (*bytes > kMaxScreenshotBytes) return AppError::invalid("the screenshot is larger than 2 MB");
  return std::string(data);
}

}  // namespace

Result<nlohmann::json> build_bug_report(const ReportDraft& draft, const ReportDetails& details) {
  const std::string_view story = trim_white_space(draft.story);
  if (story.empty()) return AppError::invalid("the report is empty");
  if (scalar_count(story) > kMaxStoryChars) return AppError::invalid("the report is longer than 10000 characters");

  // An absent email and one of nothing but white space both become an empty view, which passes the
  // check and later leaves the "email" key out.
  const std::string_view email = draft.email ? trim_white_space(*draft.email) : std::string_view();
  if (!email.empty() && !is_email_shaped(email)) return AppError::invalid("that email address doesn't look right");

  std::optional<std::string> screenshot;
  if (draft.screenshot) screenshot = TRY(checked_screenshot(*draft.screenshot));

  const std::vector<std::string> errors = kept_codes(draft.recent_errors, is_error_char, kMaxErrorBytes);
  const std::vector<std::string> syncs =
      kept_codes(draft.sync_states.value_or(std::vector<std::string>{}), is_sync_char, kMaxSyncBytes);
  // The lines come from the draft, not from `details.crash_log`, so a draft without them sends
  // none. They must parse again here before they are put in.
  const std::optional<std::string> crash_log = draft.crash_log ? parse_crash_lines(*draft.crash_log) : std::nullopt;

  nlohmann::json about = {
      {"version", details.version},       {"edition", details.edition},       {"os", details.os},
      {"osVersion", details.os_version},  {"arch", details.arch},             {"locale", cleaned_locale(draft.locale)},
      {"installId", details.install_id},
  };
  if (draft.window && is_window_size(*draft.window)) about["window"] = *draft.window;
  if (!errors.empty()) about["recentErrors"] = errors;
  if (!syncs.empty()) about["syncStates"] = syncs;
  if (crash_log) about["crashLog"] = *crash_log;

  nlohmann::json body = {{"story", std::string(story)}, {"details", std::move(about)}};
  if (!email.empty()) body["email"] = std::string(email);
  // `screenshot` is filled only when the draft has one, so `draft.screenshot` can be dereferenced
  // here. Its media type has already been found to be one of the two accepted.
  if (screenshot) body["screenshot"] = {{"type", draft.screenshot->media_type}, {"data", std::move(*screenshot)}};
  if (draft.no_ai) body["noAi"] = true;
  return body;
}

}  // namespace vorin

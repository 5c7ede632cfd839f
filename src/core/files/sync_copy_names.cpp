/*
 * Recognises the names of sync tools' conflict copies by text alone and rebuilds the original's
 * name. match_form looks for a form's marker and gives the text after it to that form's tail
 * function, which answers the extension or refuses; the original is the text before the marker
 * plus that extension. conflict_copy_original runs this for Syncthing and then for Dropbox. The
 * OneDrive form has no marker that settles it, so onedrive_candidates lists possible originals for
 * the caller to check against the folder. The helpers pass views into the given name, and the
 * rebuilt names are copied into strings.
 */
#include "core/files/sync_copy_names.hpp"

namespace vorin {

namespace {

// Plain range tests do not depend on the locale and are defined for a negative char, which a byte
// of UTF-8 text can be; std::isdigit would be undefined for one.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper_or_digit(char c) { return (c >= 'A' && c <= 'Z') || is_digit(c); }

// True when `count` digits stand from `at` on. What follows them is not looked at, so the caller
// must test the next character itself.
bool digits(std::string_view text, std::size_t at, std::size_t count) {
  // Tested first, so that the loop cannot index past the end; a text that is too short is simply
  // no match.
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

// "" or "." followed by no further ".": the optional extension that ends a copy's name.
bool is_tail_extension(std::string_view rest) {
  // ".md" and a lone "." pass, ".tar.gz" does not. The empty test must come first, as rest[0]
  // needs a character.
  return rest.empty() || (rest[0] == '.' && rest.find('.', 1) == std::string_view::npos);
}

// Takes eight digits, "-", six digits, an optional device part and the extension. For
// "20240501-101500-ABCD123.md" the date and time are cut off, "-ABCD123" is recognised as the
// device, and ".md" is returned. The digits are checked for their number only, not for being a
// real date.
std::optional<std::string_view> syncthing_extension(std::string_view rest) {
  // rest follows ".sync-conflict-"
  if (!digits(rest, 0, 8) || rest.size() < 9 || rest[8] != '-' || !digits(rest, 9, 6)) return std::nullopt;
  // 15 is 8 digits, the "-" and 6 digits. The checks above have proved that the text is at least
  // that long, so substr cannot throw.
  rest = rest.substr(15);
  // The device part is eight characters long, "-" and seven of A-Z or 0-9, so the extension starts
  // at index 8.
  if (rest.size() >= 8 && rest[0] == '-') {
    bool device = true;
    for (std::size_t i = 1; i < 8; ++i) device = device && is_upper_or_digit(rest[i]);
    if (device && is_tail_extension(rest.substr(8))) return rest.substr(8);
  }
  // Reached without a valid device part. "20240501-101500.md" leaves ".md" and is accepted; a
  // malformed device such as "-abcd123.md" still begins with "-", which is no extension, so the
  // name is refused.
  if (is_tail_extension(rest)) return rest;
  return std::nullopt;
}

// Takes the text up to the first ")", which must hold the phrase "conflicted copy" in lower case,
// then an optional " (number)" and the extension. "Laptop's conflicted copy 2024-05-01) (2).md"
// leaves " (2).md" after the first parenthesis, and then ".md" is returned.
std::optional<std::string_view> dropbox_extension(std::string_view rest) {
  // rest follows " ("
  std::size_t close = rest.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view inside = rest.substr(0, close);
  // An inner "(" means that this marker opened an earlier parenthesis; refusing it lets match_form
  // go on to the later one. "Plan (old (Ann's conflicted copy 2024-05-01).md" fails at the first "
  // (" and matches at the second, giving "Plan (old.md".
  if (inside.find('(') != std::string_view::npos || inside.find("conflicted copy") == std::string_view::npos)
    return std::nullopt;
  rest = rest.substr(close + 1);
  if (rest.starts_with(" (")) {
    // Starts past the " (". For " (2).md" the loop stops at 3, where the ")" stands, and the
    // extension begins at 4.
    std::size_t end = 2;
    while (end < rest.size() && is_digit(rest[end])) ++end;
    // `end > 2` asks for at least one digit, so " ().md" is no copy number, and the bounds test
    // guards rest[end] when the digits run to the end of the name.
    if (end > 2 && end < rest.size() && rest[end] == ')' && is_tail_extension(rest.substr(end + 1)))
      return rest.substr(end + 1);
  }
  // A tail that began with " (" but was no valid number fails here as well, since it starts with a
  // space and not with ".".
  if (is_tail_extension(rest)) return rest;
  return std::nullopt;
}

// The first (shortest) stem after which `marker` starts a tail that `tail` accepts.
template <class Tail>
std::optional<std::string> match_form(std::string_view name, std::string_view marker, Tail tail) {
  // The search starts at 1, so the original keeps at least one character before the marker. A
  // refused marker does not end it: "Notes (v2) (Laptop's conflicted copy 2024-05-01).md" is
  // refused at "(v2)", accepted at the next " (", and gives "Notes (v2).md".
  for (std::size_t at = name.find(marker, 1); at != std::string_view::npos; at = name.find(marker, at + 1)) {
    if (auto extension = tail(name.substr(at + marker.size())))
      return std::string(name.substr(0, at)) + std::string(*extension);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ConflictCopyName> conflict_copy_original(std::string_view file_name) {
  // A line break never stands in a name we treat as a copy.
  if (file_name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  // One layer is taken off per call. In a name such as "A (Ann's conflicted copy
  // 2024-05-01).sync-conflict-20240501-101500.md" the Syncthing part goes first, and the original
  // answered, "A (Ann's conflicted copy 2024-05-01).md", is itself a Dropbox copy's name.
  if (auto original = match_form(file_name, ".sync-conflict-", syncthing_extension))
    return ConflictCopyName{CopyNameForm::Syncthing, std::move(*original)};
  if (auto original = match_form(file_name, " (", dropbox_extension))
    return ConflictCopyName{CopyNameForm::Dropbox, std::move(*original)};
  return std::nullopt;
}

// Runs the full match and drops the name it built, so the two functions cannot disagree on what a
// copy is.
bool is_conflict_copy_name(std::string_view file_name) { return conflict_copy_original(file_name).has_value(); }

// Both parts are views into `file_name`, so its text must outlive them; joined, they give the
// whole name again.
std::pair<std::string_view, std::string_view> split_stem_extension(std::string_view file_name) {
  std::size_t dot = file_name.rfind('.');
  // "a.tar.gz" splits into "a.tar" and ".gz", and "notes." into "notes" and ".". A name like
  // ".hidden", whose one dot is the first character, is all stem, with an empty extension.
  if (dot == std::string_view::npos || dot == 0) return {file_name, {}};
  return {file_name.substr(0, dot), file_name.substr(dot)};
}

// Answers from the shortest stem to the longest. "Plan-B-LAPTOP7.md" gives "Plan.md" for the
// suffix "B-LAPTOP7" and then "Plan-B.md" for "LAPTOP7". More than one answer is normal, because
// the name alone does not show where the original ends.
std::vector<std::string> onedrive_candidates(std::string_view file_name) {
  auto [stem, extension] = split_stem_extension(file_name);
  std::vector<std::string> candidates;
  for (std::size_t dash = stem.find('-'); dash != std::string_view::npos; dash = stem.find('-', dash + 1)) {
    std::string_view suffix = stem.substr(dash + 1);
    // The empty test comes before suffix[0] is read. A suffix starting with "-" is passed over
    // here, and the next turn tries the second dash: "Plan--PC.md" offers "Plan-.md" and nothing
    // else.
    if (suffix.empty() || suffix.size() > 15 || suffix[0] == '-') continue;
    // `letter` stays false for digits and dashes alone, which keeps dated names out:
    // "2024-05-01.md" has the suffixes "05-01" and "01" and yields no candidate.
    bool letter = false;
    bool allowed = true;
    for (char c : suffix) {
      letter = letter || (c >= 'A' && c <= 'Z');
      allowed = allowed && (is_upper_or_digit(c) || c == '-');
    }
    if (allowed && letter) candidates.push_back(std::string(stem.substr(0, dash)) + std::string(extension));
  }
  return candidates;
}

}  // namespace vorin

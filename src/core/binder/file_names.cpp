#include "core/binder/file_names.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "base/ascii.hpp"
#include "core/files/path_component.hpp"
#include "core/binder/walk_filter.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/grapheme_segmenter.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

constexpr std::size_t kMaxStemChars = 80;

bool is_removed_from_titles(char32_t c) {
  return c == '<' || c == '>' || c == ':' || c == '"' || c == '/' || c == '\\' || c == '|' || c == '?' ||
         c == '*';
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

std::string ascii_lower_text(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// The byte length of the first `n` characters (all of them when fewer).
std::size_t prefix_bytes(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < s.size(); ++i) {
    char32_t c;
    const std::size_t len = decode_utf8(s, pos, c);
    pos += len == 0 ? 1 : len;
  }
  return pos;
}


std::vector<char32_t> utf8_chars(std::string_view text) {
  std::vector<char32_t> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c;
    const std::size_t len = decode_utf8(text, pos, c);
    pos += len == 0 ? 1 : len;
    chars.push_back(c);
  }
  return chars;
}

bool is_emoji_modifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool is_tag_char(char32_t c) { return c >= 0xE0020 && c <= 0xE007F; }

// A format character that belongs to an emoji: a zero-width joiner between
// two pictographs (a presentation selector or a skin tone may end the first),
// or a tag character of a flag (after a pictograph or another tag).
bool is_kept_format_char(char32_t last, char32_t c, char32_t next) {
  if (c == 0x200D)
    return (is_extended_pictographic(last) || last == 0xFE0F || is_emoji_modifier(last)) &&
           is_extended_pictographic(next);
  if (is_tag_char(c)) return is_extended_pictographic(last) || is_tag_char(last);
  return false;
}

// Where a stem is cut: after at most kMaxStemChars characters and
// kMaxStemBytes bytes, at the end of a grapheme cluster where one ends in
// that span, else at the end of a character.
std::size_t stem_cut(std::string_view stem) {
  std::size_t cut = std::min(prefix_bytes(stem, kMaxStemChars), kMaxStemBytes);
  if (cut >= stem.size()) return stem.size();
  while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
  std::vector<std::size_t> ends;
  grapheme_cluster_ends(stem, ends);
  std::size_t cluster_end = 0;
  for (std::size_t end : ends) {
    if (end > cut) break;
    cluster_end = end;
  }
  return cluster_end > 0 ? cluster_end : cut;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A folder's name when the extension is empty, else a file's.
bool is_skipped_stem(std::string_view stem, std::string_view extension) {
  return is_skipped_name(std::string(stem) + std::string(extension), extension.empty());
}

// The stem, changed where stem + extension is a name the walks skip: the
// marks of a hidden file dropped from its start, then the sync-conflict copy
// patterns broken (".sync-conflict-" made "-sync-conflict-", " (" made "("),
// then "_" appended (after "_folder.yaml" or ".vorin-tmp"); "untitled" when
// none of that helps.
std::string stem_the_walk_takes(std::string stem, std::string_view extension) {
  if (!is_skipped_stem(stem, extension)) return stem;
  stem.erase(0, std::min(stem.find_first_not_of(".~ "), stem.size()));
  if (stem.empty()) return "untitled";
  if (!is_skipped_stem(stem, extension)) return stem;
  replace_all(stem, ".sync-conflict-", "-sync-conflict-");
  if (!is_skipped_stem(stem, extension)) return stem;
  replace_all(stem, " (", "(");
  if (!is_skipped_stem(stem, extension)) return stem;
  stem.push_back('_');
  if (!is_skipped_stem(stem, extension)) return stem;
  return "untitled";
}

}  // namespace

std::string_view capped_stem(std::string_view stem) { return stem.substr(0, stem_cut(stem)); }

std::string file_stem_from_title(std::string_view title) {
  const std::vector<char32_t> text = utf8_chars(to_nfc(title));  // NFC output is valid UTF-8
  std::string stem;
  bool pending_space = false;
  char32_t last = 0;  // the last character kept
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (is_white_space(c)) {
      pending_space = !stem.empty();
      continue;
    }
    if (is_removed_from_titles(c) || is_control(c)) continue;
    if (is_format_char(c)) {
      const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
      if (pending_space || !is_kept_format_char(last, c, next)) continue;
    }
    if (pending_space) stem.push_back(' ');
    pending_space = false;
    append_utf8(stem, c);
    last = c;
  }
  // A leading "." or "~" marks a file the walks skip.
  stem.erase(0, std::min(stem.find_first_not_of(".~ "), stem.size()));
  stem.resize(capped_stem(stem).size());
  while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();
  if (stem.empty() || stem == "_folder") return "untitled";
  const std::size_t base_end = std::min(stem.find('.'), stem.size());
  if (is_reserved_device_name(std::string_view(stem).substr(0, base_end))) stem.insert(base_end, "_");
  return stem;
}

std::string file_stem_or_file(std::string_view title) {
  std::string stem = file_stem_from_title(title);
  if (stem == "untitled" && ascii_lower_text(trim_white_space(title)) != "untitled") return "file";
  return stem;
}

std::string title_slug(std::string_view title) {
  std::string slug;
  for (char c : title) {
    if (slug.size() == 32) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      slug.push_back(c);
  }
  return slug.empty() ? "x" : slug;
}

std::string free_file_name(std::string_view stem, std::string_view extension,
                           const std::vector<std::string>& names_in_folder) {
  // A folder of a thousand scenes holds plain ASCII names, whose folded form is their
  // ASCII lower case: those are compared as they stand, byte by byte, and only the
  // others are folded (once) and looked up.
  std::vector<std::string_view> ascii_names;
  std::unordered_set<std::string> folded_others;
  ascii_names.reserve(names_in_folder.size());
  for (const auto& name : names_in_folder) {
    if (is_ascii(name)) {
      ascii_names.push_back(name);
    } else {
      folded_others.insert(folded_file_name(name));
    }
  }
  const auto is_taken = [&](const std::string& folded) {
    const bool by_ascii = std::any_of(ascii_names.begin(), ascii_names.end(), [&](std::string_view name) {
      return name.size() == folded.size() &&
             std::equal(name.begin(), name.end(), folded.begin(), [](char a, char b) { return ascii_lower(a) == b; });
    });
    return by_ascii || folded_others.count(folded) != 0;
  };
  // A name the walks could never take (an extension other than ".md") is only kept free of clashes.
  const bool walk_checked = !is_skipped_stem("untitled", extension);
  const std::string base = walk_checked ? stem_the_walk_takes(std::string(stem), extension) : std::string(stem);
  const auto is_free = [&](const std::string& name) {
    return !is_taken(folded_file_name(name)) && !(walk_checked && is_skipped_name(name, extension.empty()));
  };
  std::string candidate = base + std::string(extension);
  for (std::uint64_t n = 2; !is_free(candidate); ++n)
    candidate = base + "-" + std::to_string(n) + std::string(extension);
  return candidate;
}

bool has_listed_extension(std::string_view path) {
  static constexpr std::array<std::string_view, 47> kListed = {
      "doc",  "docx", "odt",  "rtf",  "txt",  "pages", "fdx",  "fountain", "xls",  "xlsx", "ods",  "csv",
      "tsv",  "numbers", "ppt", "pptx", "odp", "key",  "epub", "mobi",     "azw",  "azw3", "fb2",  "djvu",
      "heic", "heif", "tif",  "tiff", "bmp",  "avif",  "psd",  "mp3",      "m4a",  "wav",  "flac", "ogg",
      "oga",  "opus", "aac",  "aif",  "aiff", "mp4",   "m4v",  "mov",      "webm", "mkv",  "avi"};
  const std::string_view name = split_parent(path).second;
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (std::any_of(extension.begin(), extension.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return false;
  const std::string lower = ascii_lower_text(extension);
  return std::find(kListed.begin(), kListed.end(), lower) != kListed.end();
}

std::string_view strip_md_suffix(std::string_view name) {
  if (name.ends_with(".md")) name.remove_suffix(3);
  return name;
}

std::string join_rel_path(std::string_view parent, std::string_view name) {
  if (parent.empty()) return std::string(name);
  std::string out;
  out.reserve(parent.size() + 1 + name.size());
  out.append(parent).append("/").append(name);
  return out;
}

std::pair<std::string_view, std::string_view> split_parent(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::pair<std::string, std::string> split_node_file_name(std::string_view rel_path, bool is_folder) {
  const std::string_view name = split_parent(rel_path).second;
  if (is_folder) return {std::string(name), std::string()};
  return {std::string(strip_md_suffix(name)), ".md"};
}

std::string folded_file_name(std::string_view name) {
  // Plain ASCII is its own NFC form, and its full lower case is the ASCII one: a
  // folder of a thousand scenes is folded without the Unicode tables.
  return is_ascii(name) ? ascii_lower_text(name) : to_lower_full(to_nfc(name));
}

}  // namespace vorin

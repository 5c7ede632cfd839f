/*
 * Turns the target of a link in a document into a path inside the project, and tells image names
 * by their extension. The target is trimmed, cut at its query or fragment, percent-decoded and
 * split into parts. A path through an `_assets` folder is then taken from the project's root, and
 * others are resolved against the document's folder. Targets that are malformed, absolute, URLs or
 * lead above the root give nothing.
 */
#include "core/files/asset_link.hpp"

#include <vector>

#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present, so a text ending in "%2" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = hex_value(text[i + 1]);
    int lo = hex_value(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Checked only once the text is whole, since one character can span several escapes, as é does
  // in "%C3%A9".
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The colon must come before any character a scheme cannot hold: "a/b:c" is a path, because the
// slash ends the search.
bool is_url_scheme(std::string_view text) {
  if (text.empty() || !is_ascii_letter(text[0])) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') return true;
    if (!(is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-')) return false;
  }
  return false;
}

std::string join(const std::vector<std::string_view>& parts, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (!out.empty()) out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> parse_asset_link(std::string_view doc_path, std::string_view target) {
  std::string_view t = trim_white_space(target);
  if (t.size() >= 2 && t.front() == '<' && t.back() == '>') t = trim_white_space(t.substr(1, t.size() - 2));
  // Cutting before decoding keeps an escaped "%23" or "%3F" as part of the file name.
  t = t.substr(0, t.find_first_of("?#"));
  auto decoded = percent_decode(t);
  if (!decoded) return std::nullopt;
  const std::string& d = *decoded;
  if (d.empty() || d.find('\\') != std::string::npos || d.find('\0') != std::string::npos || d[0] == '/' ||
      is_url_scheme(d))
    return std::nullopt;

  // The parts are views into `decoded`, which must stay alive and unchanged until they are joined.
  std::vector<std::string_view> parts;
  std::string_view rest = d;
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }

  // The last `_assets` counts and what precedes it is dropped, so "../_assets/a.png" gives
  // "_assets/a.png" from any document. A ".." after it is refused.
  std::size_t last_assets = parts.size();
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i] == "_assets") last_assets = i;
  if (last_assets < parts.size()) {
    if (last_assets + 1 == parts.size()) return std::nullopt;
    for (std::size_t i = last_assets + 1; i < parts.size(); ++i)
      if (parts[i] == "..") return std::nullopt;
    return "_assets/" + join(parts, last_assets + 1);
  }

  std::vector<std::string_view> resolved;
  std::size_t doc_slash = doc_path.rfind('/');
  if (doc_slash != std::string_view::npos) {
    std::string_view folder = doc_path.substr(0, doc_slash);
    while (!folder.empty()) {
      std::size_t slash = folder.find('/');
      std::string_view part = folder.substr(0, slash);
      if (!part.empty()) resolved.push_back(part);
      if (slash == std::string_view::npos) break;
      folder = folder.substr(slash + 1);
    }
  }
  // From "ch/one.md", "../img/a.png" removes "ch" and gives "img/a.png"; one more ".." would find
  // the list empty and be refused.
  for (std::string_view part : parts) {
    if (part == "..") {
      if (resolved.empty()) return std::nullopt;
      resolved.pop_back();
    } else {
      resolved.push_back(part);
    }
  }
  if (resolved.empty() || resolved.front().starts_with('.')) return std::nullopt;
  return join(resolved, 0);
}

// Only the text after the last dot counts, with ASCII capitals lowered, so "a.b.PNG" matches.
bool is_image_name(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext;
  for (char c : name.substr(dot + 1)) ext += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "webp";
}

}  // namespace vorin

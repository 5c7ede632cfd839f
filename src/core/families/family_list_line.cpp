/*
 * Splices new links into an existing `family: [...]` line. The line is cut into key, value and
 * trailing comment, the links are rendered as a line of their own, and that line's items go in
 * before the old closing bracket. A line or a rendering of another shape gives none.
 */
#include "core/families/family_list_line.hpp"

#include "core/codex/codex_entry_writer.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"

namespace vorin {
namespace {

constexpr std::string_view kKey = "family:";
constexpr std::string_view kRenderedStart = "family: [";

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> write_family_list(std::string_view line, const std::vector<FamilyLink>& links) {
  if (!line.starts_with(kKey) || links.empty()) return std::nullopt;
  const std::string_view rest = line.substr(kKey.size());
  const std::string_view comment = yaml_trailing_comment(rest);
  const std::string_view value = rest.substr(0, rest.size() - comment.size());
  const std::string_view trimmed = trim_white(value);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;

  const std::optional<std::string> rendered = render_family_links(links);
  // The items are cut out by position below, so the rendering must have exactly this one-line
  // form.
  if (!rendered || !rendered->starts_with(kRenderedStart) || !rendered->ends_with("]")) return std::nullopt;
  const std::string_view items =
      std::string_view(*rendered).substr(kRenderedStart.size(), rendered->size() - kRenderedStart.size() - 1);

  std::string_view head = trim_end(value);
  head.remove_suffix(1);  // the closing bracket
  // A separator is added only after old items: `family: [a]` and b give `family: [a, b]`, while
  // `family: [ ]` gives `family: [b]`, its inner blank dropped.
  const bool old_items = !trim_white(trimmed.substr(1, trimmed.size() - 2)).empty();
  std::string out(kKey);
  out += old_items ? head : trim_end(head);
  if (old_items) out += ", ";
  out += items;
  out += "]";
  out += comment;
  return out;
}

}  // namespace vorin

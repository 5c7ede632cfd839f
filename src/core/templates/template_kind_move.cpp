/*
 * Repoints template files by editing their text instead of writing the parsed front matter back
 * out, so the other lines keep their wording, order and line ends. Parsing decides which files
 * match and where the front matter lies; a line pass swaps the two template lines, and the result
 * is parsed again before it is written. Files are handled one at a time, so an error midway leaves
 * the earlier ones already rewritten.
 */
#include "core/templates/template_kind_move.hpp"

#include "core/binder/kind_id.hpp"
#include "base/log_line.hpp"
#include "core/documents/document.hpp"
#include "core/templates/template_read.hpp"
#include "core/templates/templates_folder.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// "\r\n" is tested first because such a line also ends with "\n"; a last line without a line end
// gives an empty view.
std::string_view line_end_of(std::string_view line) {
  if (line.ends_with("\r\n")) return "\r\n";
  if (line.ends_with("\n")) return "\n";
  return "";
}

std::string moved_front_matter(std::string_view yaml, std::string_view kind_word,
                               const std::optional<CodexKindRef>& target) {
  std::string out;
  while (!yaml.empty()) {
    const std::size_t lf = yaml.find('\n');
    const std::string_view line = yaml.substr(0, lf == std::string_view::npos ? yaml.size() : lf + 1);
    yaml.remove_prefix(line.size());
    const std::string_view end = line_end_of(line);
    if (line.starts_with("template_for:")) {
      out += "template_for: ";
      out += kind_word;
      out += end;
    } else if (line.starts_with("template_kind:")) {
      // Only a custom kind has an id to name. For the target place, "template_for: custom" becomes
      // "template_for: place" and this line vanishes with its line end.
      if (target && target->kind == CodexKind::Custom) {
        out += "template_kind: ";
        out += target->custom_id;
        out += end;
      }
    } else {
      out += line;
    }
  }
  return out;
}

}  // namespace

Status move_kind_templates(ProjectFiles& files, std::string_view deleted_kind,
                           const std::optional<CodexKindRef>& target) {
  if (!TRY(templates_folder_entry(files))) return {};
  const std::string_view kind_word = target ? codex_kind_word(target->kind) : std::string_view("scene");
  for (const FsEntry& entry : TRY(project_files_list_dir(files, kTemplatesFolder))) {
    if (entry.is_dir || !entry.name.ends_with(".md")) continue;
    const std::string path = std::string(kTemplatesFolder) + "/" + entry.name;
    const auto text = TRY(project_files_read_opt(files, path));
    if (!text) continue;
    const auto parsed = read_document(*text);
    if (!parsed) continue;
    const auto kind = parsed.value().meta.kept.find("template_kind");
    if (kind == parsed.value().meta.kept.end() || !kind->second.is_string()) continue;
    const std::string_view id = trim_white_space(kind->second.get_ref<const std::string&>());
    if (!is_valid_kind_id(id) || id != deleted_kind) continue;

    const std::string_view yaml = parsed.value().split.yaml;
    // `yaml` is a view into `text`, so the pointer difference is its offset; `text` must stay
    // unchanged until the last piece is copied.
    const std::size_t yaml_at = static_cast<std::size_t>(yaml.data() - text->data());
    std::string moved = text->substr(0, yaml_at);
    moved += moved_front_matter(yaml, kind_word, target);
    moved += std::string_view(*text).substr(yaml_at + yaml.size());
    if (!read_document(moved)) {
      log_line(path + ": template not moved (its frontmatter didn't read back)");
      continue;
    }
    TRY(project_files_write_recorded(files, path, moved));
  }
  return {};
}

}  // namespace vorin

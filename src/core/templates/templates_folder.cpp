/*
 * Finds, lists and creates the project's templates. While there is no folder, the built-in
 * templates stand in for the listing; once it exists, the listing shows only what is in it, though
 * "builtin:" ids can still be looked up. File templates carry their path in NFC as id, which may
 * differ from the name on disk, so lookup tries the id as a path first and then compares
 * normalized names. Missing or unreadable templates travel as an empty optional, kept apart from
 * file errors.
 */
#include "core/templates/templates_folder.hpp"

#include <algorithm>
#include <tuple>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/templates/builtin_templates.hpp"
#include "core/templates/template_read.hpp"
#include "core/files/project_fs.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {
namespace {

constexpr CodexKind kBuiltInKinds[] = {CodexKind::Character, CodexKind::Place, CodexKind::Item, CodexKind::Lore};

std::string template_path(std::string_view name) { return std::string(kTemplatesFolder) + "/" + std::string(name); }

AppError template_not_found(std::string_view id) { return AppError::not_found("template " + std::string(id)); }

// The template file whose path is the id in NFC, as the listing gives it,
// though the name on disk is in another normalization form.
Result<std::optional<ProjectTemplate>> read_template_in_other_form(const ProjectFiles& files, std::string_view id) {
  // An absent folder means no match, so it is ruled out before listing.
  if (!TRY(templates_folder_entry(files))) return std::optional<ProjectTemplate>();
  const std::string wanted = to_nfc(id);
  for (const FsEntry& entry : TRY(project_files_list_dir(files, kTemplatesFolder))) {
    const std::string path = template_path(entry.name);
    // A path equal to the id is skipped because template_by_id has already tried it. An id with a
    // composed "é" still finds a file whose name holds "e" and a combining accent, since both give
    // the same NFC text.
    if (entry.is_dir || path == id || to_nfc(path) != wanted) continue;
    if (auto read = TRY(read_template_entry(files, path))) return read;
  }
  return std::optional<ProjectTemplate>();
}

}  // namespace

Result<bool> templates_folder_entry(const ProjectFiles& files) {
  const auto entry = TRY(project_files_stat(files, kTemplatesFolder));
  return entry.has_value() && entry->is_dir;
}

Status ensure_templates_folder(ProjectFiles& files, std::string_view lang) {
  // An existing folder is left as it is, even when empty, so built-in templates that were deleted
  // don't come back.
  if (TRY(templates_folder_entry(files))) return {};
  TRY(project_files_create_dirs_synced(files, kTemplatesFolder));
  for (CodexKind kind : kBuiltInKinds) {
    const std::string path = template_path(std::string(codex_kind_word(kind)) + ".md");
    TRY(project_files_write_recorded(files, path, builtin_template_text(lang, kind)));
  }
  return {};
}

Result<std::optional<ProjectTemplate>> read_template_entry(const ProjectFiles& files, std::string_view path) {
  const auto bytes = TRY(project_files_read_opt(files, path));
  if (!bytes) return std::optional<ProjectTemplate>();
  const std::string_view name = strip_md_suffix(split_parent(path).second);
  // Only the id is normalized; the file itself is read by the path as given.
  auto read = read_template_file(to_nfc(path), false, name, *bytes);
  if (!read) return std::optional<ProjectTemplate>();
  return std::optional<ProjectTemplate>(std::move(read).value());
}

Result<std::vector<ProjectTemplate>> read_templates(const ProjectFiles& files, std::string_view lang) {
  std::vector<ProjectTemplate> templates;
  if (!TRY(templates_folder_entry(files))) {
    // The built-in templates are returned in the order of kBuiltInKinds, without the sort below.
    for (CodexKind kind : kBuiltInKinds) templates.push_back(builtin_template(lang, kind));
    return templates;
  }
  for (const FsEntry& entry : TRY(project_files_list_dir(files, kTemplatesFolder))) {
    // Folders, temporary files and names that make no template path are passed over silently;
    // links and unreadable templates are logged, and neither stops the listing.
    if (entry.is_dir || entry.name.ends_with(kTmpSuffix)) continue;
    const std::string path = template_path(entry.name);
    if (!is_template_path(path)) continue;
    if (!entry.is_file) {
      log_line(path + ": a link or special file, left out");
      continue;
    }
    auto read = TRY(read_template_entry(files, path));
    if (!read) {
      log_line(path + ": not a readable template, left out");
      continue;
    }
    templates.push_back(std::move(*read));
  }
  // Titles are lower-cased once, not at each comparison. Indexes are sorted instead of the
  // templates, because `lowered` is matched to `templates` by position and would no longer fit if
  // they moved.
  std::vector<std::string> lowered;
  for (const auto& t : templates) lowered.push_back(to_lower_full(t.title));
  std::vector<std::size_t> order(templates.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto& x = templates[a];
    const auto& y = templates[b];
    // "Bar" and "bar" tie when lower-cased, so the written title puts "Bar" first; the id settles
    // equal titles and keeps the order fixed.
    return std::tie(x.for_, lowered[a], x.title, x.id) < std::tie(y.for_, lowered[b], y.title, y.id);
  });
  std::vector<ProjectTemplate> sorted;
  sorted.reserve(templates.size());
  // Each index occurs once in `order`, so no template is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(templates[i]));
  return sorted;
}

Result<std::vector<TemplateInfo>> templates_folder_list(const ProjectFiles& files, std::string_view lang) {
  std::vector<TemplateInfo> infos;
  for (const auto& t : TRY(read_templates(files, lang))) infos.push_back(template_info_of(t));
  return infos;
}

Result<ProjectTemplate> template_by_id(const ProjectFiles& files, std::string_view lang, std::string_view id) {
  if (id.starts_with(kBuiltinTemplatePrefix)) {
    const std::string_view word = id.substr(kBuiltinTemplatePrefix.size());
    const std::uint8_t code = builtin_kind_from_word(word);
    // The "no kind" code must be ruled out before the cast, as it stands for no CodexKind.
    if (code == kNoCodexKind) return template_not_found(id);
    return builtin_template(lang, static_cast<CodexKind>(code));
  }
  // The id comes from the caller, so its shape is checked before it is used as a path:
  // "templates/a/b.md" is refused without reading a file.
  if (!is_template_path(id)) return template_not_found(id);
  auto read = TRY(read_template_entry(files, id));
  if (!read) read = TRY(read_template_in_other_form(files, id));
  if (!read) return template_not_found(id);
  return std::move(*read);
}

}  // namespace vorin

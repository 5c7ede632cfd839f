#include "core/import/import_into_project.hpp"

#include <algorithm>
#include <filesystem>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/assets/asset_relative_path.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/documents/document.hpp"
#include "core/import/import_names.hpp"
#include "core/import/import_readers.hpp"
#include "core/import/import_refusal.hpp"
#include "core/import/import_report_markdown.hpp"
#include "core/import/import_staging.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_layout.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::string_view kFolderFileName = "_folder.yaml";

// The path without "." components, each ".." taking the one before it.
Path lexical_form(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) slash = text.size();
    const std::string_view part = text.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = slash + 1;
  }
  Path path = "/";
  for (const std::string& part : parts) path /= part;
  return path;
}

// The lexical form with the links of its longest existing part resolved.
Path resolved_form(std::string_view text) {
  const Path lexical = lexical_form(text);
  std::error_code error;
  Path resolved = std::filesystem::weakly_canonical(lexical, error);
  return error ? lexical : resolved;
}

bool is_within(const Path& inner, const Path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The destination as given, without the slashes that may end it ("/" stays).
std::string_view without_trailing_slashes(std::string_view dest) {
  while (dest.size() > 1 && dest.back() == '/') dest.remove_suffix(1);
  return dest;
}

// The last name component of the destination, none for "/" or a path ending in "." or "..".
std::optional<std::string> last_name(std::string_view dest) {
  dest = without_trailing_slashes(dest);
  const std::size_t slash = dest.rfind('/');
  const std::string_view name = dest.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

bool is_asset_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (extension != "png" && extension != "jpg" && extension != "gif") return false;
  const std::string_view stem = name.substr(0, dot);
  const std::size_t dash = stem.rfind('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view first = stem.substr(0, dash);
  const std::string_view hex = stem.substr(dash + 1);
  return !first.empty() && !skip_slug_chars(first) && hex.size() == 12 && !all_chars_match(hex);
}

Status write_text(ImportWriteContext& ctx, const std::string& rel, std::string_view bytes) {
  return project_files_write_recorded(ctx.files, rel, bytes);
}

// The tree's list, its kept entries taken from the new project's own list.
std::vector<LenientTag> merged_tags(const std::vector<LenientTag>& tags, const std::vector<LenientTag>& own) {
  std::vector<LenientTag> out;
  for (const LenientTag& tag : tags) {
    const auto found = std::find_if(own.begin(), own.end(), [&](const LenientTag& o) { return o.id == tag.id; });
    out.push_back(!tag.full && found != own.end() ? *found : tag);
  }
  return out;
}

// One level of the walk: a folder still to fill with the given nodes.
struct PendingFolder {
  std::string folder;
  const std::vector<ImportedNode>* nodes = nullptr;
  std::optional<std::string> trashed_from;
  // The folder node these nodes are the children of (its folder file is written
  // once they are); none at the top.
  const ImportedNode* owner = nullptr;
  std::string owner_id;
  std::optional<std::string> owner_trashed_from;
  std::size_t next = 0;
  std::vector<std::string> names;
  std::vector<std::string> ids;
};

std::string new_id(ImportWriteContext& ctx) {
  std::string id = new_object_id([&](std::string_view candidate) { return ctx.used_ids.contains(std::string(candidate)); });
  ctx.used_ids.insert(id);
  return id;
}

DocMeta node_meta(const ImportedNode& node, const std::string& id, const std::optional<std::string>& trashed_from) {
  DocMeta meta = node.meta;
  meta.id = id;
  meta.title = node.title;
  meta.trashed_from = trashed_from;
  return meta;
}

}  // namespace

std::string rewrite_picture_placeholders(std::string_view body, std::string_view doc_path) {
  std::string marker = std::string(kPlaceholderStart) + std::string(kPlaceholderScheme);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = body.find(marker, pos);
    if (at == std::string_view::npos) break;
    const std::size_t name_start = at + marker.size();
    const std::size_t end = body.find(kPlaceholderEnd, name_start);
    if (end != std::string_view::npos) {
      const std::string_view name = body.substr(name_start, end - name_start);
      if (is_asset_name(name)) {
        out += body.substr(pos, at - pos);
        out += asset_relative_path(doc_path, "_assets/" + std::string(name));
        pos = end + kPlaceholderEnd.size();
        continue;
      }
    }
    out += body.substr(pos, name_start - pos);
    pos = name_start;
  }
  out += body.substr(pos);
  return out;
}

Result<std::vector<std::string>> import_tree(ImportWriteContext& ctx, std::string_view folder,
                                             const std::vector<ImportedNode>& nodes,
                                             const std::optional<std::string>& trashed_from) {
  // An explicit stack: a source's folders can nest far deeper than the call stack allows.
  std::vector<PendingFolder> stack;
  const auto open_folder = [&](std::string path, const std::vector<ImportedNode>* list,
                               std::optional<std::string> trashed, const ImportedNode* owner,
                               std::string owner_id, std::optional<std::string> owner_trashed) -> Status {
    PendingFolder pending{std::move(path), list, std::move(trashed), owner, std::move(owner_id),
                          std::move(owner_trashed)};
    pending.names = TRY(project_files_list_names(ctx.files, pending.folder));
    stack.push_back(std::move(pending));
    return {};
  };
  TRY(open_folder(std::string(folder), &nodes, trashed_from, nullptr, {}, std::nullopt));

  while (true) {
    PendingFolder& top = stack.back();
    if (top.next == top.nodes->size()) {
      if (stack.size() == 1) return std::move(top.ids);
      FolderFile folder_file{node_meta(*top.owner, top.owner_id, top.owner_trashed_from), top.ids};
      TRY(write_text(ctx, top.folder + "/" + std::string(kFolderFileName), write_folder_file(folder_file)));
      stack.pop_back();
      continue;
    }
    const ImportedNode& node = (*top.nodes)[top.next++];
    const std::string id = new_id(ctx);
    const std::optional<std::string> trashed = stack.size() == 1 ? top.trashed_from : std::nullopt;
    const std::string stem = file_stem_from_title(node.title);
    if (node.is_document) {
      const std::string name = free_file_name(stem, ".md", top.names);
      const std::string path = top.folder + "/" + name;
      std::string body = rewrite_picture_placeholders(node.body, path);
      if (!body.empty() && body.back() != '\n') body += '\n';
      TRY(write_text(ctx, path, render_front_matter(node_meta(node, id, trashed)) + body));
      top.names.push_back(name);
      top.ids.push_back(id);
    } else {
      const std::string name = free_file_name(stem, "", top.names);
      const std::string path = top.folder + "/" + name;
      TRY(project_files_create_dir_all(ctx.files, path));
      top.names.push_back(name);
      top.ids.push_back(id);
      TRY(open_folder(path, &node.children, std::nullopt, &node, id, trashed));
    }
  }
}

void remove_path_tree(ProjectFs& fs, const Path& path) {
  struct Step {
    Path path;
    bool listed = false;
  };
  std::vector<Step> stack{{path}};
  while (!stack.empty()) {
    Step& step = stack.back();
    if (step.listed) {
      const Path folder = step.path;
      stack.pop_back();
      if (auto removed = fs.remove_dir(folder); !removed.ok()) {
        log_line(folder.string() + " not removed: " + removed.error().text);
      }
      continue;
    }
    auto found = fs.stat(step.path);
    bool link = false;
    if (auto is_link = fs.is_link(step.path); is_link.ok()) link = is_link.value();
    if (!link && (!found.ok() || !found.value())) {
      stack.pop_back();
      continue;
    }
    if (!link && found.value()->is_dir) {
      step.listed = true;
      const Path folder = step.path;
      auto entries = fs.list_dir(folder);
      if (entries.ok()) {
        // Pushed in reverse, so that they are removed in listing order.
        for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
          stack.push_back(Step{folder / entry->name});
        }
      }
      continue;
    }
    const Path file = step.path;
    stack.pop_back();
    auto removed = link ? fs.remove_link(file) : fs.remove_file(file);
    if (!removed.ok()) log_line(file.string() + " not removed: " + removed.error().text);
  }
}

Result<ImportReport> import_into_new_project(std::shared_ptr<ProjectFs> fs, ImportKind kind, std::string_view source,
                                             std::string_view dest, std::string_view lang,
                                             const ImportProgressFn& progress) {
  return import_into_new_project_with(std::move(fs), kind, source, dest, lang, progress, import_reader_of(kind));
}

Result<ImportReport> import_into_new_project_with(std::shared_ptr<ProjectFs> fs, ImportKind kind,
                                                  std::string_view source, std::string_view dest,
                                                  std::string_view lang, const ImportProgressFn& progress,
                                                  const ImportReader& reader) {
  const auto report_progress = [&](JobStage stage, std::uint32_t done, std::uint32_t total) {
    if (progress) progress(stage, done, total);
  };
  // Checks: nothing is written before the project is created.
  const std::optional<std::string> dest_name = last_name(dest);
  if (source.empty() || dest.empty() || source.front() != '/' || dest.front() != '/' || !dest_name) {
    return import_refusal(ImportRefusal::not_absolute);
  }
  const Path source_path{std::string(source)};
  const Path dest_path{std::string(without_trailing_slashes(dest))};
  auto source_entry = fs->stat(source_path);
  if (!source_entry.ok()) return AppError::io(std::string(source), source_entry.error());
  if (!source_entry.value()) return AppError::not_found(std::string(source));

  const Path source_resolved = resolved_form(source);
  const Path dest_resolved = resolved_form(dest);
  if (is_within(dest_resolved, source_resolved) || is_within(source_resolved, dest_resolved)) {
    return import_refusal(ImportRefusal::nested);
  }

  // What an import into this destination left when it was killed is not the writer's.
  clear_interrupted_imports(*fs, dest_path);
  auto dest_entry = fs->stat(dest_path);
  if (!dest_entry.ok()) return AppError::io(std::string(dest), dest_entry.error());
  if (dest_entry.value()) {
    if (!dest_entry.value()->is_dir) return AppError::already_exists(std::string(dest));
    auto entries = fs->list_dir(dest_path);
    if (!entries.ok()) return AppError::io(std::string(dest), entries.error());
    if (!entries->empty()) return AppError::already_exists(std::string(dest));
  }
  if (!source_entry.value()->is_dir) {
    return import_refusal(kind == ImportKind::scrivener ? ImportRefusal::not_scrivener : ImportRefusal::not_folder);
  }

  // Reading: a reader's error is returned as it is, nothing written.
  ImportedTree tree = TRY(reader(*fs, source_path, progress));
  const ImportedCounts manuscript_counts = count_imported_nodes(tree.manuscript);
  const ImportedCounts trash_counts = count_imported_nodes(tree.trash);
  const std::uint32_t docs = manuscript_counts.docs + trash_counts.docs;
  report_progress(JobStage::writing, docs, docs);

  std::string title = lossy_utf8(*dest_name);
  if (trim_white_space(title).empty()) title = "Imported";
  const std::string_view report_lang = lang == "id" ? "id" : "en";

  ImportReport report;
  report.kind = kind;
  report.source = lossy_utf8(source);
  report.title = title;
  report.docs = docs;
  report.folders = manuscript_counts.folders + trash_counts.folders;
  report.images = static_cast<std::uint32_t>(tree.pictures.size());
  report.trashed = static_cast<std::uint32_t>(tree.trash.size());
  report.research_files = static_cast<std::uint32_t>(tree.research.size());

  // The project is built beside the destination and renamed into place when whole.
  const ImportStaging staging = TRY(import_staging_create(*fs, dest_path));
  const auto write_project = [&]() -> Status {
    ImportWriteContext ctx;
    {
      OpenProjectPtr created = TRY(project_create_with_fs(fs, staging.project, title));
      ProjectGuard guard = project_lock(*created);
      ctx.used_ids.insert(guard->config.id);
      ctx.used_ids.insert(guard->store.root_id);
    }
    ctx.files = project_files_new(fs, staging.project);
    std::string manuscript_id;
    {
      const std::string folder_text = TRY(project_files_read(ctx.files, "manuscript/_folder.yaml"));
      auto folder = read_folder_file(folder_text);
      if (!folder.ok() || !folder->meta.id) {
        return AppError::format(project_files_abs_path(ctx.files, "manuscript/_folder.yaml").string(),
                                "the new project's manuscript folder has no id");
      }
      manuscript_id = *folder->meta.id;
      ctx.used_ids.insert(manuscript_id);
    }

    const std::vector<std::string> top_ids = TRY(import_tree(ctx, "manuscript", tree.manuscript, std::nullopt));
    FolderFile manuscript;
    manuscript.meta.id = manuscript_id;
    manuscript.meta.title = "Manuscript";
    manuscript.order = top_ids;
    TRY(write_text(ctx, "manuscript/_folder.yaml", write_folder_file(manuscript)));
    TRY(import_tree(ctx, "trash", tree.trash, manuscript_id));

    if (!tree.pictures.empty()) {
      TRY(project_files_create_dir_all(ctx.files, "_assets"));
      for (const ImportedPicture& picture : tree.pictures) {
        TRY(write_text(ctx, "_assets/" + picture.name, picture.data));
      }
    }
    if (!tree.research.empty()) {
      TRY(project_files_create_dir_all(ctx.files, "research"));
      std::vector<std::string> names;
      for (const ImportedResearchFile& file : tree.research) {
        std::optional<std::string> extension;
        if (file.extension) extension = normalize_extension(*file.extension);
        const std::string name =
            free_file_name(file_stem_from_title(file.title), extension ? "." + *extension : "", names);
        if (!is_strict_file_name(name)) return AppError::invalid("unsafe research file name " + name);
        TRY(write_text(ctx, "research/" + name, file.data));
        names.push_back(name);
      }
    }
    if (tree.labels || tree.statuses) {
      const std::string text = TRY(project_files_read(ctx.files, kProjectFileName));
      ProjectConfig config = TRY(read_project_file(dest_path.string(), text));
      if (tree.labels) config.labels = merged_tags(*tree.labels, config.labels);
      if (tree.statuses) config.statuses = merged_tags(*tree.statuses, config.statuses);
      const std::string updated = write_project_config_yaml(config);
      if (updated != text) TRY(write_text(ctx, std::string(kProjectFileName), updated));
    }
    report.issues = tree.issues;
    TRY(write_text(ctx, std::string(kImportReportPath), import_report_markdown(report, report_lang)));
    return import_staging_finish(*fs, staging, dest_path);
  };

  if (Status written = write_project(); !written.ok()) {
    const AppError error = std::move(written).error();
    log_line("import failed, removing what it made: " + error.display());
    import_staging_discard(*fs, staging);
    return error;
  }
  report_progress(JobStage::done, docs, docs);
  return report;
}

}  // namespace vorin

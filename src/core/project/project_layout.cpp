/*
 * Makes a new project folder and then opens it through project_load. The title, the path, the
 * folders above and the target itself are all checked before the first write, so a refused request
 * changes nothing on disk. All writes go through one ProjectFiles, which is finally moved into
 * project_load and so must not be used after that.
 */
#include "core/project/project_layout.hpp"

#include <filesystem>
#include <optional>

#include "base/log_line.hpp"
#include "core/binder/folder_file.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/files/disk_fs.hpp"
#include "core/text/nonblank_title.hpp"

namespace vorin {

namespace {

// Flushes the folders above a newly made root, nearest first, as long as each
// holds only the folder made below it (it was made too).
void flush_new_ancestors(ProjectFs& fs, const Path& root) {
  // With root /a/b/c and a newly made b: /a/b is flushed, holds only c, so the walk goes on; /a is
  // flushed and, if it holds more than b, the walk stops. The flush comes before the count because
  // the first older folder also gained a new entry.
  Path current = root;
  while (true) {
    Path parent = current.parent_path();
    // The parent of a file system root is that root itself, so without this test the loop would
    // not end.
    if (parent.empty() || parent == current) return;
    if (!fs.sync_dir(parent).ok()) {
      log_line("project create: a folder above the new book could not be flushed; going on");
      return;
    }
    auto entries = fs.list_dir(parent);
    if (!entries.ok() || entries.value().size() != 1) return;
    current = parent;
  }
}

// The nearest folder above `root` that holds a project file, if any: a project made
// there would show up inside that project (as a chapter, in its manuscript).
std::optional<Path> enclosing_project(ProjectFs& fs, const Path& root) {
  std::error_code error;
  // Resolves links in the part of the path that exists and accepts a tail that does not exist yet,
  // which is the usual case for a new root. If that fails, the path is searched as given.
  Path above = std::filesystem::weakly_canonical(root, error);
  if (error) above = root;
  // Steps up before it looks, so `root` itself is not tested; a project file there is caught
  // later, because the target must be empty. For /a/b the folders tested are /a and then /, where
  // no relative part is left and the loop ends.
  while (above.has_relative_path()) {
    above = above.parent_path();
    auto file = fs.stat(above / std::string(kProjectFileName));
    if (file.ok() && file->has_value() && (*file)->is_file) return above;
  }
  return std::nullopt;
}

}  // namespace

Result<OpenProjectPtr> project_create_with_fs(std::shared_ptr<ProjectFs> fs, const Path& root, std::string_view title,
                                              const SyncDetectOptions& detect, const ProjectLoadOptions& options) {
  const std::string trimmed = TRY(nonblank_title(title));
  if (!root.is_absolute()) {
    return AppError::invalid("a new project needs an absolute folder path, not " + root.string());
  }
  if (const auto outer = enclosing_project(*fs, root)) {
    return AppError::invalid("a new project cannot be made inside another project (" + outer->string() + ")");
  }
  ProjectFiles files = project_files_new(fs, root);

  // The empty relative path stands for the project root.
  auto existing = TRY(project_files_stat(files, ""));
  if (existing && existing->is_dir) {
    auto entries = TRY(project_files_list_dir(files, ""));
    if (!entries.empty()) return AppError::already_exists(root.string());
  } else if (existing) {
    return AppError::already_exists(root.string());
  } else {
    TRY(project_files_create_dir_all(files, ""));
    flush_new_ancestors(*fs, root);
  }

  const std::string book_id = new_object_id();
  const ProjectConfig config = new_project_config(book_id, trimmed);
  // The callback reports the book's id as taken, so the manuscript folder cannot get the same one.
  const std::string manuscript_id = new_object_id([&](std::string_view id) { return id == book_id; });

  TRY(project_files_write_recorded(files, kProjectFileName, write_project_config_yaml(config)));
  TRY(project_files_create_dir_all(files, "manuscript"));
  FolderFile manuscript;
  manuscript.meta.id = manuscript_id;
  manuscript.meta.title = "Manuscript";
  TRY(project_files_write_recorded(files, "manuscript/_folder.yaml", write_folder_file(manuscript)));
  TRY(project_files_create_dir_all(files, "trash"));
  TRY(project_files_write_recorded(files, ".gitignore", kNewGitignore));
  TRY(project_files_write_recorded(files, ".gitattributes", kNewGitattributes));
  TRY(project_files_create_dir_all(files, kProjectWorkFolder));

  // Has to be set before the next line moves `files` away.
  files.in_synced_folder = detect_sync_root(root.string(), detect.env).has_value();
  return project_load(std::move(files), options);
}

Result<OpenProjectPtr> project_create(const Path& root, std::string_view title) {
  return project_create_with_fs(make_disk_fs(), root, title);
}

}  // namespace vorin

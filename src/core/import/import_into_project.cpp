/*
 * Turns a source into a new project in three steps: the paths are checked, a reader makes an
 * ImportedTree in memory, and the writers put that tree into a staging folder that takes the
 * destination's place at the end. The writers share one ImportWriteContext, which carries the
 * project's files, the ids already taken and the writes still pending. Their order matters: the
 * project must exist before its manuscript folder is read, and pending writes must be out before
 * the rename. An error in any writer ends the import and discards the staging folder.
 */
#include "core/import/import_into_project.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/import/import_destination.hpp"
#include "core/import/import_names.hpp"
#include "core/import/import_report_markdown.hpp"
#include "core/import/import_staging.hpp"
#include "core/import/import_tree_write.hpp"
#include "core/import/markdown_folder_import.hpp"
#include "core/import/scrivener_import.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_layout.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::string_view kManuscriptFolderFile = "manuscript/_folder.yaml";

// The reader of each import kind.
ImportReader import_reader_of(ImportKind kind) {
  if (kind == ImportKind::scrivener) {
    return [](ProjectFs& fs, const Path& source, const ImportProgressFn& progress) -> Result<ImportedTree> {
      // The location is found first and handed to the reader; if that fails, its error is the
      // reader's error and nothing is read.
      const ScrivenerLocation location = TRY(scrivener_locate(fs, source));
      return read_scrivx(fs, location, progress);
    };
  }
  return [](ProjectFs& fs, const Path& source, const ImportProgressFn& progress) -> Result<ImportedTree> {
    return read_markdown_folder(fs, source, progress);
  };
}

// The tree's list, its kept entries taken from the new project's own list.
std::vector<LenientTag> merged_tags(const std::vector<LenientTag>& tags, const std::vector<LenientTag>& own) {
  // The result follows the source's list in members and order. With tags a (not full) and b (full)
  // and own tags a and c, it is the project's own a, then the source's b; c is dropped. A tag that
  // is not full and has no match stays as the source gave it.
  std::vector<LenientTag> out;
  for (const LenientTag& tag : tags) {
    const auto found = std::find_if(own.begin(), own.end(), [&](const LenientTag& o) { return o.id == tag.id; });
    out.push_back(!tag.full && found != own.end() ? *found : tag);
  }
  return out;
}

// The report's counts of what the tree holds; its issues are added when written.
ImportReport report_of(ImportKind kind, std::string_view source, const std::string& title,
                       const ImportedTree& tree) {
  const ImportedCounts manuscript_counts = count_imported_nodes(tree.manuscript);
  const ImportedCounts trash_counts = count_imported_nodes(tree.trash);
  ImportReport report;
  report.kind = kind;
  // The bytes of a path need not be valid UTF-8, but the report is text.
  report.source = lossy_utf8(source);
  report.title = title;
  report.docs = manuscript_counts.docs + trash_counts.docs;
  report.folders = manuscript_counts.folders + trash_counts.folders;
  report.images = static_cast<std::uint32_t>(tree.pictures.size());
  // Only the top level of the trash is counted here, while `docs` and `folders` above also take in
  // the documents and folders counted in the trash.
  report.trashed = static_cast<std::uint32_t>(tree.trash.size());
  report.research_files = static_cast<std::uint32_t>(tree.research.size());
  return report;
}

// Creates the empty project at `folder`; its ids are taken, so that no
// imported node gets one of them.
Result<ImportWriteContext> start_new_project(const std::shared_ptr<ProjectFs>& fs, const Path& folder,
                                             const std::string& title) {
  ImportWriteContext ctx;
  {
    // The block lets go of the lock and then of the project handle before the folder is opened
    // again below as plain files. The guard is declared last so that it goes first.
    OpenProjectPtr created = TRY(project_create_with_fs(fs, folder, title));
    ProjectGuard guard = project_lock(*created);
    ctx.used_ids.insert(guard->config.id);
    ctx.used_ids.insert(guard->store.root_id);
  }
  ctx.files = project_files_new(fs, folder);
  return ctx;
}

// The id of the new project's manuscript folder, taken as well.
Result<std::string> take_manuscript_id(ImportWriteContext& ctx) {
  const std::string folder_text = TRY(project_files_read(ctx.files, kManuscriptFolderFile));
  auto folder = read_folder_file(folder_text);
  // A folder file that does not parse and one without an id end in the same error, since both
  // leave nothing for the trash to refer to.
  if (!folder.ok() || !folder->meta.id) {
    return AppError::format(project_files_abs_path(ctx.files, kManuscriptFolderFile).string(),
                            "the new project's manuscript folder has no id");
  }
  ctx.used_ids.insert(*folder->meta.id);
  return *folder->meta.id;
}

// The manuscript under the manuscript folder, whose folder file then lists its
// top level, and the trash, its top level trashed from the manuscript.
Status write_manuscript_and_trash(ImportWriteContext& ctx, const ImportedTree& tree) {
  // Read before anything is imported: no imported node can then get this id, and the folder file
  // holding it is replaced below.
  const std::string manuscript_id = TRY(take_manuscript_id(ctx));
  const std::vector<std::string> top_ids = TRY(import_tree(ctx, "manuscript", tree.manuscript, std::nullopt));
  // Built afresh, so of the file the new project came with only the id is carried over. It can be
  // written only after the tree, whose top ids make up its order.
  FolderFile manuscript;
  manuscript.meta.id = manuscript_id;
  manuscript.meta.title = "Manuscript";
  manuscript.order = top_ids;
  TRY(import_write_text(ctx, std::string(kManuscriptFolderFile), write_folder_file(manuscript)));
  TRY(import_tree(ctx, "trash", tree.trash, manuscript_id));
  return {};
}

Status write_pictures(ImportWriteContext& ctx, const std::vector<ImportedPicture>& pictures) {
  // Without pictures no "_assets" folder is made here.
  if (pictures.empty()) return {};
  TRY(project_files_create_dir_all(ctx.files, "_assets"));
  for (const ImportedPicture& picture : pictures) {
    TRY(import_write_text(ctx, "_assets/" + picture.name, picture.data));
  }
  return {};
}

// Research files under free names made from their titles.
Status write_research(ImportWriteContext& ctx, const std::vector<ImportedResearchFile>& research) {
  if (research.empty()) return {};
  TRY(project_files_create_dir_all(ctx.files, "research"));
  std::vector<std::string> names;
  for (const ImportedResearchFile& file : research) {
    std::optional<std::string> extension;
    if (file.extension) extension = normalize_extension(*file.extension);
    // `names` holds what was given out so far, so two files titled alike get different names
    // instead of the second overwriting the first.
    const std::string name =
        free_file_name(file_stem_from_title(file.title), extension ? "." + *extension : "", names);
    // The name becomes part of a path, so one that fails the test ends the whole import before
    // this file is written.
    if (!is_strict_file_name(name)) return AppError::invalid("unsafe research file name " + name);
    TRY(import_write_text(ctx, "research/" + name, file.data));
    names.push_back(name);
  }
  return {};
}

// The source's labels and statuses into the project file, rewritten only when
// they change it.
Status merge_tag_lists(ImportWriteContext& ctx, const ImportedTree& tree, const Path& dest) {
  if (!tree.labels && !tree.statuses) return {};
  // Earlier writes go out first, so the project file read next is the one on disk with nothing
  // still waiting.
  TRY(import_write_pending(ctx));
  const std::string text = TRY(project_files_read(ctx.files, kProjectFileName));
  ProjectConfig config = TRY(read_project_file(dest.string(), text));
  // A list the source lacks leaves the project's own untouched, while one that is present but
  // empty clears it.
  if (tree.labels) config.labels = merged_tags(*tree.labels, config.labels);
  if (tree.statuses) config.statuses = merged_tags(*tree.statuses, config.statuses);
  const std::string updated = write_project_config_yaml(config);
  // Compared as text, so a merge that yields the same configuration writes nothing.
  if (updated != text) TRY(import_write_text(ctx, std::string(kProjectFileName), updated));
  return {};
}

// The whole project in the staging folder, renamed to the destination when whole.
Status write_imported_project(const std::shared_ptr<ProjectFs>& fs, const ImportStaging& staging,
                              const Path& dest, const ImportedTree& tree, ImportReport& report,
                              std::string_view report_lang) {
  ImportWriteContext ctx = TRY(start_new_project(fs, staging.project, report.title));
  TRY(write_manuscript_and_trash(ctx, tree));
  TRY(write_pictures(ctx, tree.pictures));
  TRY(write_research(ctx, tree.research));
  TRY(merge_tag_lists(ctx, tree, dest));
  // The issues must be in the report before its Markdown is made on the next line; the caller also
  // returns them in the same report.
  report.issues = tree.issues;
  TRY(import_write_text(ctx, std::string(kImportReportPath), import_report_markdown(report, report_lang)));
  // Whatever is still pending has to reach the staging folder now, as the next step moves that
  // folder to the destination.
  TRY(import_write_pending(ctx));
  return import_staging_finish(*fs, staging, dest);
}

}  // namespace

// Picks the reader by kind and leaves the rest to the function below, which takes any reader.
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
    // An empty progress function is allowed. The reader is handed `progress` itself, not this
    // wrapper, so it has to cope with an empty one too.
    if (progress) progress(stage, done, total);
  };
  // Checks: nothing is written before the project is created.
  const ImportPaths paths = TRY(check_import_paths(*fs, kind, source, dest));

  // Reading: a reader's error is returned as it is, nothing written.
  ImportedTree tree = TRY(reader(*fs, paths.source, progress));
  // The title comes from the destination's name, not from the source. A name of white space alone
  // becomes "Imported".
  std::string title = lossy_utf8(paths.dest_name);
  if (trim_white_space(title).empty()) title = "Imported";
  ImportReport report = report_of(kind, source, title, tree);
  const std::uint32_t docs = report.docs;
  // Writing is reported once, as already complete in number: 12 documents give 12 of 12, with no
  // steps between.
  report_progress(JobStage::writing, docs, docs);
  // Any language other than "id" gets the "en" report.
  const std::string_view report_lang = lang == "id" ? "id" : "en";

  // The project is built beside the destination and renamed into place when whole.
  const ImportStaging staging = TRY(import_staging_create(*fs, paths.dest));
  if (Status written = write_imported_project(fs, staging, paths.dest, tree, report, report_lang); !written.ok()) {
    // Taken out before the clean-up, so the caller gets the cause of the failure. Errors returned
    // further up need no clean-up here, as no staging folder had been handed over yet.
    const AppError error = std::move(written).error();
    log_line("import failed, removing what it made: " + error.display());
    import_staging_discard(*fs, staging);
    return error;
  }
  // Reached only once the project stands at the destination.
  report_progress(JobStage::done, docs, docs);
  return report;
}

}  // namespace vorin

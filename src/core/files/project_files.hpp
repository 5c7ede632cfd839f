#pragma once
// ProjectFiles: the project folder as the rest of the program sees it. Files are
// named by project-relative paths ("manuscript/chapter-1.md", "vorin.yaml"; the
// empty path is the root), each checked component by component before anything
// is touched. Every change the program makes is entered in the own-write record,
// and two shared counters let background threads notice writes and folder
// operations without the project lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/own_writes.hpp"
#include "core/files/project_fs.hpp"
#include "core/files/read_within_cap.hpp"

namespace vorin {

using SharedCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

inline constexpr std::string_view kUnsafeProjectPath = "unsafe project path ";
// Renamed files up to this size are read back and recorded by their content hash.
inline constexpr std::uint64_t kRenameHashLimit = 1024 * 1024;

struct ProjectFiles {
  Path root;
  OwnWrites own_writes;
  std::shared_ptr<ProjectFs> fs;
  // +1 for each recorded write, file or link removal and rename (and for outside
  // changes the watcher takes in).
  SharedCounter write_counter;
  // +1 just before and just after each rename and folder removal: odd while one runs.
  SharedCounter folder_op_counter;
  // The folder lies inside a folder kept by a sync service (set when opening).
  bool in_synced_folder = false;
  // Log lines mask file names and ids (false unless set).
  bool redact_logs = false;
};

ProjectFiles project_files_new(std::shared_ptr<ProjectFs> fs, Path root);

// Checks every component (not empty, not "." or "..", no NUL) and joins the path
// under the root; refusals are `invalid` "unsafe project path <path>".
Result<Path> project_files_resolve(const ProjectFiles& files, std::string_view rel);
// The root joined with the path's parts, unchecked: only for naming a path in an error.
Path project_files_abs_path(const ProjectFiles& files, std::string_view rel);
// The project-relative path as it stands, for log lines and messages.
std::string project_files_display_path(std::string_view rel);

Result<std::string> project_files_read(const ProjectFiles& files, std::string_view rel);
// None when the file does not exist; `busy` when it is held by another program.
Result<std::optional<std::string>> project_files_read_opt(const ProjectFiles& files, std::string_view rel);
// As the two above, for a regular file that is not a link, opened without
// blocking (anything else fails with "not a regular file"), of at most `cap`
// bytes (a larger one fails with "file too large" once cap+1 bytes are read;
// a document is read with kDocumentReadCap).
Result<std::string> project_files_read_regular(const ProjectFiles& files, std::string_view rel,
                                               std::uint64_t cap = kWholeFileReadCap);
Result<std::optional<std::string>> project_files_read_regular_opt(const ProjectFiles& files, std::string_view rel,
                                                                  std::uint64_t cap = kWholeFileReadCap);
// As project_files_read_regular, with the stamp of the file read (none where the
// file system layer keeps none).
Result<StampedBytes> project_files_read_regular_stamped(const ProjectFiles& files, std::string_view rel,
                                                        std::uint64_t cap = kWholeFileReadCap);
Result<std::optional<StampedBytes>> project_files_read_regular_stamped_opt(const ProjectFiles& files,
                                                                          std::string_view rel,
                                                                          std::uint64_t cap = kWholeFileReadCap);
// As project_files_read_regular_stamped for each named file of the folder `rel`, in
// the order of `names`, with the folder opened once for all of them.
std::vector<Result<StampedBytes>> project_files_read_regular_stamped_in(const ProjectFiles& files,
                                                                         std::string_view rel,
                                                                         const std::vector<std::string>& names,
                                                                         std::uint64_t cap = kWholeFileReadCap);
// Whether the error is a capped read's refusal of a larger file.
bool is_too_large_error(const AppError& error);
Result<std::vector<FsEntry>> project_files_list_dir(const ProjectFiles& files, std::string_view rel);
Result<std::vector<std::string>> project_files_list_names(const ProjectFiles& files, std::string_view rel);
// The names in the folder `rel` in no set order: what a new name there must not take.
Result<std::vector<std::string>> project_files_taken_names(const ProjectFiles& files, std::string_view rel);
Result<std::optional<FsEntry>> project_files_stat(const ProjectFiles& files, std::string_view rel);
Result<bool> project_files_is_link(const ProjectFiles& files, std::string_view rel);

Status project_files_create_dir_all(ProjectFiles& files, std::string_view rel);
// Creates the missing folders and flushes the folder holding each new one.
Status project_files_create_dirs_synced(ProjectFiles& files, std::string_view rel);
// Atomic, but neither recorded nor counted: only for the program's working files.
Status project_files_write_atomic(const ProjectFiles& files, std::string_view rel, std::string_view bytes);
// The normal way to write a project file: atomic, recorded by content hash, counted.
Status project_files_write_recorded(ProjectFiles& files, std::string_view rel, std::string_view bytes);
// As project_files_write_recorded, leaving the upkeep of the file's folder to the
// caller: project_files_settle_folder once after the last write into it, before
// the writes are reported done.
Status project_files_write_recorded_folder_unsynced(ProjectFiles& files, std::string_view rel,
                                                    std::string_view bytes);
// After a run of project_files_write_recorded_folder_unsynced into the folder: the
// stale temporary files of the named files written there removed (one listing),
// then the folder flushed.
Status project_files_settle_folder(const ProjectFiles& files, std::string_view rel,
                                   const std::vector<std::string>& names);
// As project_files_write_recorded, only over a file that still holds `expected`
// (ProjectFs::write_atomic_if): false, with nothing written, when another program
// changed or removed it since.
Result<bool> project_files_write_recorded_if(ProjectFiles& files, std::string_view rel, std::string_view bytes,
                                             std::string_view expected);
// Puts `bytes` at the path (none: removes the file), its folders made when
// missing, only while the file still holds `current` (none: no file there) up to
// the moment of the change: false, with the file left as another program made
// it, when it changed since `current` was read. A file that is to appear is
// looked for just before it is written.
Result<bool> project_files_put_if_unchanged(ProjectFiles& files, std::string_view rel,
                                            const std::optional<std::string>& bytes,
                                            const std::optional<std::string>& current);
// Enters a file this process wrote at `abs` in the own-write record by its content
// hash and counts it as a write, as every recorded write does.
void project_files_note_written(ProjectFiles& files, const Path& abs, std::string_view bytes);
Status project_files_remove_file(ProjectFiles& files, std::string_view rel);
Status project_files_remove_link(ProjectFiles& files, std::string_view rel);
Status project_files_remove_dir(ProjectFiles& files, std::string_view rel);
// Flushes a folder's entries to the disk.
Status project_files_sync_dir(const ProjectFiles& files, std::string_view rel);
// Retries while the destination is busy.
Status project_files_rename(ProjectFiles& files, std::string_view from, std::string_view to);
// As project_files_rename of a file holding `bytes`, only over a destination that
// still holds `expected` (ProjectFs::rename_if): false, with both left, otherwise.
Result<bool> project_files_rename_if(ProjectFiles& files, std::string_view from, std::string_view to,
                                     std::string_view bytes, std::string_view expected);

}  // namespace vorin

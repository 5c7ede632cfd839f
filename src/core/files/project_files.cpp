/*
 * Carries out file operations on paths given relative to a project root. Each path is checked and
 * joined to the root, the ProjectFs does the work, and a failure comes back as an AppError naming
 * the absolute path. The recorded writes, removals and renames then note in own_writes what they
 * did, so that is_own_write can recognise it, and most of them raise a counter. The record and the
 * counters live in ProjectFiles and are touched only after the path has passed the check.
 */
#include "core/files/project_files.hpp"

#include "core/files/path_component.hpp"

#include <cerrno>
#include <limits>
#include <optional>
#include <type_traits>


namespace vorin {
namespace {

// One plain name: not empty, no "/", not "." or "..". A NUL byte could never be
// passed to the system and would cut the path short there.
bool is_safe_component(std::string_view part) { return is_plain_path_component(part, /*strict=*/false); }

// Hands over the text between slashes, empty parts included, until fn returns false: "a//b" gives
// "a", "" and "b", and an empty path gives one empty part.
template <class Fn>
void for_each_part(std::string_view rel, Fn&& fn) {
  while (true) {
    const auto slash = rel.find('/');
    if (!fn(rel.substr(0, slash))) return;
    if (slash == std::string_view::npos) return;
    rel.remove_prefix(slash + 1);
  }
}

AppError io_at(const Path& abs, const OsError& error) { return AppError::io(abs.string(), error); }

// Sequentially consistent, so all threads agree on one order for the bumps of both counters.
void bump(const SharedCounter& counter) { counter->fetch_add(1, std::memory_order_seq_cst); }

// "a/b/c" gives "a/b"; a name without a slash gives the empty text, which project_files_resolve
// reads as the root.
std::string_view parent_rel(std::string_view rel) {
  const auto slash = rel.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
}

// A file or link removal: recorded as removed and counted as a write.
Status remove_recorded(ProjectFiles& files, std::string_view rel, FsStatus (ProjectFs::*remove)(const Path&)) {
  const Path abs = TRY(project_files_resolve(files, rel));
  // A failed removal leaves here, before the record and the counter are touched.
  if (auto removed = (files.fs.get()->*remove)(abs); !removed) return io_at(abs, removed.error());
  record_own_write(files.own_writes, abs, OwnMark::removed());
  bump(files.write_counter);
  return {};
}

// A file this process wrote: recorded with its content's hash and counted as a write.
void record_written(ProjectFiles& files, const Path& abs, std::string_view bytes) {
  // The hash, unlike a mark of mere presence, lets is_own_write tell these bytes from another
  // program's later change to the same file.
  record_own_write(files.own_writes, abs, OwnMark::content_of(bytes));
  bump(files.write_counter);
}

// A read of at most cap+1 bytes answered as a read of at most cap bytes.
template <class Bytes>
FsResult<Bytes> within(FsResult<Bytes> read, std::uint64_t cap) {
  if (!read) return read;
  std::size_t size = 0;
  if constexpr (std::is_same_v<Bytes, StampedBytes>) {
    size = read->bytes.size();
  } else {
    size = read->size();
  }
  // With a cap of 100, a result of 100 bytes passes, while 101 bytes show that the file is longer
  // than allowed, so it is refused rather than returned cut short.
  if (size > cap) return FsResult<Bytes>(OsError::custom(kFileTooLarge));
  return read;
}

// A regular-only read stops at the cap; the layer's own read has its own.
FsResult<std::string> read_at(ProjectFs& fs, const Path& abs, std::optional<std::uint64_t> regular_cap) {
  if (regular_cap) return within(fs.read_regular_capped(abs, *regular_cap), *regular_cap);
  return fs.read(abs);
}

// Whether a cap is given picks the kind of read: none means the layer's plain read, and any value,
// even 0, the regular-only one.
Result<std::string> read_whole(const ProjectFiles& files, std::string_view rel,
                               std::optional<std::uint64_t> regular_cap) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto bytes = read_at(*files.fs, abs, regular_cap);
  if (!bytes) return io_at(abs, bytes.error());
  return std::move(bytes).value();
}

// None for a missing file; `busy` while another program holds it.
Result<std::optional<std::string>> read_whole_opt(const ProjectFiles& files, std::string_view rel,
                                                  std::optional<std::uint64_t> regular_cap) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto bytes = read_at(*files.fs, abs, regular_cap);
  if (bytes) return std::optional<std::string>(std::move(bytes).value());
  // Only ENOENT counts as missing. Other failures, such as a refused permission, stay errors, so a
  // caller does not take an unreadable file for an absent one.
  if (bytes.error().code == ENOENT) return std::optional<std::string>();
  if (bytes.error().code == EBUSY) return AppError::busy(abs.string());
  return io_at(abs, bytes.error());
}

}  // namespace

ProjectFiles project_files_new(std::shared_ptr<ProjectFs> fs, Path root) {
  ProjectFiles files;
  // A layer that answers null is kept as it was given. This must come before root is moved from
  // below.
  if (auto rooted = fs->within_root(root)) fs = std::move(rooted);
  files.root = std::move(root);
  files.fs = std::move(fs);
  // Both counters are made here because bump dereferences them without a test.
  files.write_counter = std::make_shared<std::atomic<std::uint64_t>>(0);
  files.folder_op_counter = std::make_shared<std::atomic<std::uint64_t>>(0);
  return files;
}

// An empty rel is the root itself. Otherwise each part must be a plain name, so "a/../b" is
// refused, and so are "/a", "a//b" and "a/", which hold an empty part. The disk is not consulted,
// so the path returned may not exist.
Result<Path> project_files_resolve(const ProjectFiles& files, std::string_view rel) {
  Path abs = files.root;
  if (rel.empty()) return abs;
  bool safe = true;
  for_each_part(rel, [&](std::string_view part) {
    safe = is_safe_component(part);
    if (safe) abs /= Path(std::string(part));
    // False ends the walk at the first bad part; going on would let a later good part set safe
    // back to true.
    return safe;
  });
  if (!safe) return AppError::invalid(std::string(kUnsafeProjectPath) + std::string(rel));
  return abs;
}

// Joins the parts without the checks of project_files_resolve, and so has no error to return.
// Empty parts are dropped, which makes "/a//b/" the same as "a/b", while "." and ".." are kept as
// they stand.
Path project_files_abs_path(const ProjectFiles& files, std::string_view rel) {
  Path abs = files.root;
  for_each_part(rel, [&](std::string_view part) {
    // Appending an empty part would leave a trailing slash on the path.
    if (!part.empty()) abs /= Path(std::string(part));
    return true;
  });
  return abs;
}

std::string project_files_display_path(std::string_view rel) { return std::string(rel); }

// No cap is passed, so the limit is whatever the layer's own read sets.
Result<std::string> project_files_read(const ProjectFiles& files, std::string_view rel) {
  return read_whole(files, rel, std::nullopt);
}

Result<std::optional<std::string>> project_files_read_opt(const ProjectFiles& files, std::string_view rel) {
  return read_whole_opt(files, rel, std::nullopt);
}

Result<std::string> project_files_read_regular(const ProjectFiles& files, std::string_view rel, std::uint64_t cap) {
  return read_whole(files, rel, cap);
}

// Recognises the error made by within. It comes from no system call, so its code is 0, and the
// text alone tells it from other custom errors; both places must keep using kFileTooLarge.
bool is_too_large_error(const AppError& error) {
  return error.kind() == ErrorKind::Io && error.os_error().code == 0 && error.os_error().text == kFileTooLarge;
}

Result<StampedBytes> project_files_read_regular_stamped(const ProjectFiles& files, std::string_view rel,
                                                        std::uint64_t cap) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto read = within(files.fs->read_regular_stamped(abs, cap), cap);
  if (!read) return io_at(abs, read.error());
  return std::move(read).value();
}

// Answers one result per name, in the order of names, so a caller can match them by index. Plain
// names go to the layer in a single call and the others are read one at a time; a failure fills
// its own slot and does not stop the rest.
std::vector<Result<StampedBytes>> project_files_read_regular_stamped_in(const ProjectFiles& files,
                                                                         std::string_view rel,
                                                                         const std::vector<std::string>& names,
                                                                         std::uint64_t cap) {
  std::vector<Result<StampedBytes>> out;
  out.reserve(names.size());
  auto folder = project_files_resolve(files, rel);
  if (!folder.ok()) {
    // A refused folder path gives its error to every name, which keeps the result as long as
    // names.
    for (std::size_t i = 0; i < names.size(); ++i) out.emplace_back(folder.error());
    return out;
  }
  // A name that is not one plain component is read as a path of its own.
  std::vector<std::string> plain;
  for (const std::string& name : names) {
    if (is_safe_component(name)) plain.push_back(name);
  }
  auto reads = files.fs->read_regular_stamped_in(folder.value(), plain, cap);
  // Counts through reads, which answer the plain names only. For "a", "sub/b" and "c" there are
  // two reads, and "c" at index 2 takes reads[1]. Both loops must therefore apply the same test,
  // and the layer must answer once per name in the order given, or contents would land under the
  // wrong name.
  std::size_t next = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!is_safe_component(names[i])) {
      // Under "docs" the name "sub/b" becomes "docs/sub/b". With an empty rel no slash is added,
      // since a leading one would make an empty first part, which the path check refuses.
      const std::string path = rel.empty() ? names[i] : std::string(rel) + "/" + names[i];
      out.push_back(project_files_read_regular_stamped(files, path, cap));
      continue;
    }
    auto read = within(std::move(reads[next++]), cap);
    if (read) {
      out.emplace_back(std::move(read).value());
    } else {
      out.emplace_back(io_at(folder.value() / names[i], read.error()));
    }
  }
  return out;
}

// Sorts errors as read_whole_opt does: a missing file is a success holding none, and a file held
// by another program is busy.
Result<std::optional<StampedBytes>> project_files_read_regular_stamped_opt(const ProjectFiles& files,
                                                                          std::string_view rel, std::uint64_t cap) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto read = within(files.fs->read_regular_stamped(abs, cap), cap);
  if (read) return std::optional<StampedBytes>(std::move(read).value());
  if (read.error().code == ENOENT) return std::optional<StampedBytes>();
  if (read.error().code == EBUSY) return AppError::busy(abs.string());
  return io_at(abs, read.error());
}

Result<std::optional<std::string>> project_files_read_regular_opt(const ProjectFiles& files, std::string_view rel,
                                                                  std::uint64_t cap) {
  return read_whole_opt(files, rel, cap);
}

Result<std::vector<FsEntry>> project_files_list_dir(const ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto entries = files.fs->list_dir(abs);
  if (!entries) return io_at(abs, entries.error());
  return std::move(entries).value();
}

namespace {

// The listing method comes in as a member pointer, so both kinds of listing share one path check
// and one form of error.
Result<std::vector<std::string>> names_listed(const ProjectFiles& files, std::string_view rel,
                                              FsResult<std::vector<std::string>> (ProjectFs::*list)(const Path&)) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto names = (files.fs.get()->*list)(abs);
  if (!names) return io_at(abs, names.error());
  return std::move(names).value();
}

}  // namespace

Result<std::vector<std::string>> project_files_list_names(const ProjectFiles& files, std::string_view rel) {
  return names_listed(files, rel, &ProjectFs::list_names);
}

// The names come in no promised order.
Result<std::vector<std::string>> project_files_taken_names(const ProjectFiles& files, std::string_view rel) {
  return names_listed(files, rel, &ProjectFs::list_names_unordered);
}

// A missing path is a success with none inside, so callers have two things to test: the result,
// then the optional.
Result<std::optional<FsEntry>> project_files_stat(const ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto entry = files.fs->stat(abs);
  if (!entry) return io_at(abs, entry.error());
  return std::move(entry).value();
}

Result<bool> project_files_is_link(const ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  auto link = files.fs->is_link(abs);
  if (!link) return io_at(abs, link.error());
  return *link;
}

Status project_files_create_dir_all(ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  if (auto made = files.fs->create_dir_all(abs); !made) return io_at(abs, made.error());
  // Only rel itself is recorded; parents made on the way get no entry of their own, and
  // write_counter is not raised.
  record_own_write(files.own_writes, abs, OwnMark::present());
  return {};
}

// Flushes the parent of each folder it found missing, because a new folder's name is stored in its
// parent. The missing ones have to be gathered before the creation, after which they would all
// exist.
Status project_files_create_dirs_synced(ProjectFiles& files, std::string_view rel) {
  std::vector<std::string_view> missing;  // deepest first
  // For "a/b/c" where only "a" exists, this gathers "a/b/c" and "a/b" and stops at "a". The loop
  // below then flushes "a/b" and "a".
  for (std::string_view prefix = rel; !prefix.empty(); prefix = parent_rel(prefix)) {
    auto entry = project_files_stat(files, prefix);
    if (!entry || entry->has_value()) break;
    missing.push_back(prefix);
  }
  TRY(project_files_create_dir_all(files, rel));
  for (std::string_view folder : missing) {
    const Path parent = TRY(project_files_resolve(files, parent_rel(folder)));
    if (auto synced = files.fs->sync_dir(parent); !synced) return io_at(parent, synced.error());
  }
  return {};
}

// Leaves the record and the counter alone. A caller that wants the write known as the program's
// own follows it with project_files_note_written or uses a recorded form.
Status project_files_write_atomic(const ProjectFiles& files, std::string_view rel, std::string_view bytes) {
  const Path abs = TRY(project_files_resolve(files, rel));
  return files.fs->write_atomic(abs, bytes);
}

Status project_files_write_recorded(ProjectFiles& files, std::string_view rel, std::string_view bytes) {
  const Path abs = TRY(project_files_resolve(files, rel));
  // The write comes first and TRY returns on failure, so a write that failed leaves no mark
  // behind.
  TRY(files.fs->write_atomic(abs, bytes));
  record_written(files, abs, bytes);
  return {};
}

// Records and counts like project_files_write_recorded, but leaves the folder for the caller to
// flush, for instance once with project_files_sync_dir after several files.
Status project_files_write_recorded_folder_unsynced(ProjectFiles& files, std::string_view rel,
                                                    std::string_view bytes) {
  const Path abs = TRY(project_files_resolve(files, rel));
  TRY(files.fs->write_atomic_folder_unsynced(abs, bytes));
  record_written(files, abs, bytes);
  return {};
}

Result<bool> project_files_write_recorded_if(ProjectFiles& files, std::string_view rel, std::string_view bytes,
                                             std::string_view expected) {
  const Path abs = TRY(project_files_resolve(files, rel));
  // TRY returns an error at once; what is left is the layer's yes or no. A no is passed on as
  // false, with nothing recorded or counted.
  if (!TRY(files.fs->write_atomic_if(abs, bytes, expected))) return false;
  record_written(files, abs, bytes);
  return true;
}

// For a file written by other means. The bytes must be exactly what the file now holds, since
// is_own_write hashes the file again and compares.
void project_files_note_written(ProjectFiles& files, const Path& abs, std::string_view bytes) {
  record_written(files, abs, bytes);
}

Status project_files_remove_file(ProjectFiles& files, std::string_view rel) {
  return remove_recorded(files, rel, &ProjectFs::remove_file);
}

Status project_files_remove_link(ProjectFiles& files, std::string_view rel) {
  return remove_recorded(files, rel, &ProjectFs::remove_link);
}

Status project_files_sync_dir(const ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  if (auto synced = files.fs->sync_dir(abs); !synced) return io_at(abs, synced.error());
  return {};
}

Status project_files_settle_folder(const ProjectFiles& files, std::string_view rel,
                                   const std::vector<std::string>& names) {
  // The clean-up comes before the flush so that one flush covers its removals too. It reports
  // nothing itself, so the errors returned are those of the path check and the flush.
  files.fs->remove_stale_temps_of(TRY(project_files_resolve(files, rel)), names);
  return project_files_sync_dir(files, rel);
}

// Raises folder_op_counter before and after the removal, so a value read before or during it
// differs from the one that stands when it is over.
Status project_files_remove_dir(ProjectFiles& files, std::string_view rel) {
  const Path abs = TRY(project_files_resolve(files, rel));
  bump(files.folder_op_counter);
  auto removed = files.fs->remove_dir(abs);
  // Comes before the test of removed, so that a failed removal also gets its second bump.
  bump(files.folder_op_counter);
  if (!removed) return io_at(abs, removed.error());
  record_own_write(files.own_writes, abs, OwnMark::removed());
  return {};
}

// Leaves two marks: the old path as removed, and the new one by its content or, failing that, as
// merely present. Both paths are checked before a counter moves.
Status project_files_rename(ProjectFiles& files, std::string_view from, std::string_view to) {
  const Path abs_from = TRY(project_files_resolve(files, from));
  const Path abs_to = TRY(project_files_resolve(files, to));
  bump(files.folder_op_counter);
  auto renamed = files.fs->rename_retrying(abs_from, abs_to);
  bump(files.folder_op_counter);
  if (!renamed) return renamed;
  record_own_write(files.own_writes, abs_from, OwnMark::removed());
  OwnMark mark = OwnMark::present();
  // The rename is already done, so a failing stat or read is no error here; the mark just stays at
  // present.
  auto entry = files.fs->stat(abs_to);
  // Folders and files longer than kRenameHashLimit are not read. Their mark matches as long as
  // something exists at the path.
  if (entry && entry->has_value() && (*entry)->is_file && (*entry)->len <= kRenameHashLimit) {
    if (auto bytes = files.fs->read(abs_to)) mark = OwnMark::content_of(*bytes);
  }
  record_own_write(files.own_writes, abs_to, std::move(mark));
  bump(files.write_counter);
  return {};
}

// The bytes must be what the target holds after the rename: their hash is recorded without reading
// the file back, whatever its size.
Result<bool> project_files_rename_if(ProjectFiles& files, std::string_view from, std::string_view to,
                                     std::string_view bytes, std::string_view expected) {
  const Path abs_from = TRY(project_files_resolve(files, from));
  const Path abs_to = TRY(project_files_resolve(files, to));
  bump(files.folder_op_counter);
  auto renamed = files.fs->rename_if(abs_from, abs_to, bytes, expected);
  bump(files.folder_op_counter);
  // An error and a refusal both leave here, after the second bump and before anything is recorded.
  if (!TRY(std::move(renamed))) return false;
  record_own_write(files.own_writes, abs_from, OwnMark::removed());
  record_written(files, abs_to, bytes);
  return true;
}

// Brings the file to the wanted bytes provided it still holds current; in both arguments none
// stands for no file. False means the file was not as expected and was not replaced or removed.
Result<bool> project_files_put_if_unchanged(ProjectFiles& files, std::string_view rel,
                                            const std::optional<std::string>& bytes,
                                            const std::optional<std::string>& current) {
  if (!bytes) {
    // No file wanted and none expected: the answer is true without a look at the disk.
    if (!current) return true;
    // A file already gone reads as none, which differs from current, so the answer is false rather
    // than an error.
    if (TRY(project_files_read_opt(files, rel)) != current) return false;
    TRY(project_files_remove_file(files, rel));
    return true;
  }
  // "a/b.md" gives "a"; "b.md" gives the empty text, and the step that makes a missing folder is
  // skipped.
  const std::string_view folder = rel.substr(0, rel.rfind('/') == std::string_view::npos ? 0 : rel.rfind('/'));
  if (!folder.empty() && !TRY(project_files_stat(files, folder))) TRY(project_files_create_dir_all(files, folder));
  // The comparison with current is left to the layer's conditional write.
  if (current) return project_files_write_recorded_if(files, rel, *bytes, *current);
  // No file was expected, so anything found at the path, even a folder, refuses the write.
  if (TRY(project_files_stat(files, rel))) return false;
  TRY(project_files_write_recorded(files, rel, *bytes));
  return true;
}

}  // namespace vorin

#include "core/files/project_files_batch.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "core/parallel/parallel_for.hpp"

namespace vorin {
namespace {

// Temporaries staged and flushed at a time: bounds the bytes waiting in the page
// cache and the temporaries a failure leaves to remove.
constexpr std::size_t kStagedAtOnce = 512;
// Folders flushed at a time once their changes are in place.
constexpr std::size_t kFoldersFlushedAtOnce = 16;
// Displaced files removed at a time.
constexpr std::size_t kRemovedAtOnce = 16;

std::string_view folder_of(std::string_view rel) {
  const auto slash = rel.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
}

std::string_view name_of(std::string_view rel) {
  const auto slash = rel.rfind('/');
  return slash == std::string_view::npos ? rel : rel.substr(slash + 1);
}

// One change of a chunk on its way: where it goes and its staged temporary, if any.
struct Staged {
  Path abs;
  std::optional<Path> tmp;
  bool refused = false;  // the file it was to replace is gone
};

// Stages the new bytes of one change (its folders made first when missing).
Result<Staged> stage(ProjectFiles& files, const FilePut& put) {
  Staged staged{TRY(project_files_resolve(files, put.rel)), std::nullopt, false};
  if (!put.bytes) return staged;
  const std::string_view folder = folder_of(put.rel);
  if (!folder.empty() && !TRY(project_files_stat(files, folder))) TRY(project_files_create_dir_all(files, folder));
  const bool must_exist = put.checked && put.current.has_value();
  staged.tmp = TRY(files.fs->stage_write(staged.abs, *put.bytes, must_exist));
  staged.refused = !staged.tmp;
  return staged;
}

// Puts one staged change in place; false when another program changed the file. The
// file a swap displaced is added to `displaced`, to be removed with the others.
Result<bool> land(ProjectFiles& files, const FilePut& put, Staged& staged, std::vector<Path>& displaced) {
  if (staged.refused) return false;
  if (!put.bytes) {
    if (!put.current) return true;
    if (TRY(project_files_read_opt(files, put.rel)) != put.current) return false;
    TRY(project_files_remove_file(files, put.rel));
    return true;
  }
  const Path tmp = *staged.tmp;
  staged.tmp.reset();  // from here the temporary is the landing's to remove
  if (put.checked && put.current) {
    if (!TRY(files.fs->swap_staged_if(tmp, staged.abs, *put.bytes, *put.current))) return false;
    displaced.push_back(tmp);
  } else {
    if (put.checked && TRY(project_files_stat(files, put.rel))) {
      (void)files.fs->remove_file(tmp);
      return false;
    }
    TRY(files.fs->rename_staged(tmp, staged.abs));
  }
  project_files_note_written(files, staged.abs, *put.bytes);
  return true;
}

// The files swaps displaced, removed side by side: freeing each one's blocks waits on
// the disk. One left by a failure here is an ended writer's temporary to the next sweep.
void remove_displaced(ProjectFiles& files, std::vector<Path>& displaced) {
  parallel_for(displaced.size(), std::min(displaced.size(), kRemovedAtOnce),
               [&](std::size_t k) { (void)files.fs->remove_file(displaced[k]); });
  displaced.clear();
}

}  // namespace

Status project_files_put_batch(ProjectFiles& files, std::span<const FilePut> puts,
                               const std::function<void(std::size_t, bool)>& landed,
                               const std::function<void()>& staged) {
  std::map<std::string, std::vector<std::string>> touched;  // folder: the names changed there
  // The folders are flushed side by side: each flush waits on the disk alone.
  const auto settle = [&]() -> Status {
    std::vector<const std::pair<const std::string, std::vector<std::string>>*> folders;
    folders.reserve(touched.size());
    for (const auto& folder : touched) folders.push_back(&folder);
    std::vector<Status> settled(folders.size());
    parallel_for(folders.size(), std::min(folders.size(), kFoldersFlushedAtOnce), [&](std::size_t k) {
      settled[k] = project_files_settle_folder(files, folders[k]->first, folders[k]->second);
    });
    for (Status& each : settled) {
      if (!each.ok()) return std::move(each);
    }
    return {};
  };
  std::vector<Staged> chunk;
  const auto drop_staged = [&] {
    for (Staged& staged : chunk) {
      if (staged.tmp) (void)files.fs->remove_file(*staged.tmp);
    }
  };
  for (std::size_t start = 0; start < puts.size(); start += kStagedAtOnce) {
    const std::size_t end = std::min(puts.size(), start + kStagedAtOnce);
    chunk.clear();
    auto chunk_staged = [&]() -> Status {
      for (std::size_t i = start; i < end; ++i) chunk.push_back(TRY(stage(files, puts[i])));
      if (staged) staged();
      std::vector<Path> flushed;
      for (const Staged& one : chunk) {
        if (one.tmp) flushed.push_back(*one.tmp);
      }
      if (auto done = files.fs->flush_files(flushed); !done) {
        return AppError::io(files.root.string(), done.error());
      }
      return {};
    }();
    if (!chunk_staged.ok()) {
      drop_staged();
      (void)settle();
      return chunk_staged;
    }
    std::vector<Path> displaced;
    for (std::size_t i = start; i < end; ++i) {
      auto made = land(files, puts[i], chunk[i - start], displaced);
      if (!made.ok()) {
        remove_displaced(files, displaced);
        drop_staged();
        (void)settle();
        return std::move(made).error();
      }
      if (*made) touched[std::string(folder_of(puts[i].rel))].emplace_back(name_of(puts[i].rel));
      landed(i, *made);
    }
    remove_displaced(files, displaced);
  }
  return settle();
}

}  // namespace vorin

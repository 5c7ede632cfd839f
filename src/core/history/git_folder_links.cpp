#include "core/history/git_folder_links.hpp"

namespace vorin {

namespace {

std::string shown(const Path& git_dir, const Path& path) {
  return (git_dir.filename() / path.lexically_relative(git_dir)).string();
}

GitError refused(const Path& git_dir, const Path& path, const std::string& why) {
  return git_error_at(path.string(), "the history's " + shown(git_dir, path) + " " + why +
                                         ": the history is off for this project, so that nothing outside it is written");
}

constexpr const char* kIsALink = "is a symbolic link";
constexpr const char* kHasOtherNames = "has other hard links (a backup made with cp -al?)";

GitStatus refuse_link(ProjectFs& fs, const Path& git_dir, const Path& path) {
  auto link = fs.is_link(path);
  if (!link.ok() || link.value()) return refused(git_dir, path, kIsALink);
  return {};
}

GitStatus refuse_second_name(ProjectFs& fs, const Path& git_dir, const Path& path) {
  auto entry = fs.stat(path);
  if (entry.ok() && entry.value() && entry.value()->is_file && entry.value()->links > 1) {
    return refused(git_dir, path, kHasOtherNames);
  }
  return {};
}

// Every entry below `folder`: no link; with `appended`, no file with another name.
GitStatus refuse_links_below(ProjectFs& fs, const Path& git_dir, const Path& folder, bool appended) {
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return {};  // nothing there (or unreadable: libgit2 says so when it needs it)
  for (const FsEntry& entry : entries.value()) {
    const Path path = folder / entry.name;
    if (entry.is_dir) {
      TRY(refuse_links_below(fs, git_dir, path, appended));
    } else if (entry.is_file) {
      if (appended && entry.links > 1) return refused(git_dir, path, kHasOtherNames);
    } else {
      TRY(refuse_link(fs, git_dir, path));
    }
  }
  return {};
}

}  // namespace

GitStatus refuse_linked_git_folder(ProjectFs& fs, const Path& git_dir) {
  for (const char* name : {"index", "HEAD", "config", "packed-refs", "refs", "objects", "logs"}) {
    TRY(refuse_link(fs, git_dir, git_dir / name));
  }
  for (const char* name : {"index", "config"}) TRY(refuse_second_name(fs, git_dir, git_dir / name));
  // A "commondir" file moves the objects and references to the folder it names.
  if (auto common = fs.stat(git_dir / "commondir"); !common.ok() || common.value()) {
    return refused(git_dir, git_dir / "commondir", "names another folder for the history's objects and references");
  }
  TRY(refuse_links_below(fs, git_dir, git_dir / "refs", false));
  TRY(refuse_links_below(fs, git_dir, git_dir / "logs", true));
  // The objects folder's own entries (its fan-out folders, "pack", "info"); the
  // object files below are only read, and written anew by rename.
  if (auto entries = fs.list_dir(git_dir / "objects"); entries.ok()) {
    for (const FsEntry& entry : entries.value()) {
      if (!entry.is_dir && !entry.is_file) TRY(refuse_link(fs, git_dir, git_dir / "objects" / entry.name));
    }
  }
  return {};
}

}  // namespace vorin

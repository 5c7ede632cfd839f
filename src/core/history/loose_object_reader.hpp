#pragma once
// The repository's loose objects, read by us in place of libgit2's own reader:
// the file through the file layer (a regular file, no link, capped) and its
// zlib stream inflated with a bound on what it may give, so that a file cut
// short (a power cut, a full disk) is answered at once as a damaged object.
// libgit2 1.5.1's own inflate loops without end on such a file.

#include <git2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/project_fs.hpp"
#include "core/history/git_error.hpp"

namespace vorin {

// The largest object the history reads (the stored file and what it inflates to).
inline constexpr std::uint64_t kLargestObject = 128ull * 1024 * 1024;

// What is wrong with a loose object file ("it is cut short", ...).
struct ObjectDamage {
  std::string what;
};

struct LooseHeader {
  git_object_t type = GIT_OBJECT_INVALID;
  std::uint64_t size = 0;
};

struct LooseObject {
  git_object_t type = GIT_OBJECT_INVALID;
  std::string data;
};

// The object a loose object file holds ("blob 12\0..." deflated), or what is
// wrong with it.
Result<LooseObject, ObjectDamage> inflate_loose_object(std::string_view stored, std::uint64_t largest = kLargestObject);

// The type and size the header of a loose object file gives, from the start
// of the file (its first kilobyte serves).
Result<LooseHeader, ObjectDamage> loose_object_header(std::string_view start);

// The loose object `id` of the objects folder, read through `fs` as the installed
// reader reads it, without libgit2's object store (which reads one object at a
// time): none where it is no loose object there or does not read whole (libgit2's
// own read then says what is wrong).
std::optional<LooseObject> read_loose_object(ProjectFs& fs, const Path& objects, const git_oid& id);

// Makes the repository read its loose objects from `objects` (its objects
// folder) through `fs` and inflate_loose_object; packed objects are read as before.
GitStatus install_loose_object_reader(git_repository* repo, std::shared_ptr<ProjectFs> fs, const Path& objects);

}  // namespace vorin

#pragma once
// A libgit2 failure as the history keeps it: the library's error class and
// code, told in our own words ("the history's index could not be read or
// written"), never with the library's message, and the file it concerns when
// we know it. File-layer failures met during git work are carried with their
// own text.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/app_error.hpp"
#include "base/result.hpp"

namespace vorin {

inline constexpr std::string_view kHistoryUnavailable = "history is not available";
inline constexpr std::string_view kHistoryStoreFailed = "the history could not be read or written";

struct GitError {
  int error_class = 0;
  int code = -1;       // a libgit2 error code (GIT_ENOTFOUND, GIT_ELOCKED, ...)
  std::string text;    // set for errors that are not libgit2's own
  std::string path;    // the file the failure concerns, when known

  // What went wrong, in words: the carried text, or the class and code told.
  std::string cause() const;
  // "{path}: {cause}", or the cause alone.
  std::string display() const;
  bool is_locked() const;
  bool is_not_found() const;
};

template <class T>
using GitResult = Result<T, GitError>;
using GitStatus = Result<void, GitError>;

// The error libgit2 reported for a call that answered `code`.
GitError git_error_from(int code);
// A file-layer error carried as a git error with the same text.
GitError git_error_of(const AppError& error);
GitError git_error_text(std::string text);
GitError git_error_at(std::string path, std::string text);

// Fails with the last libgit2 error when `code` is negative.
GitStatus git_check(int code);

// For a callback that libgit2 calls (an object reader): sets the library's last
// error to our own text about `path`, so that git_error_from gives it back.
void git_set_own_error(int error_class, std::string path, std::string text);
// For a caller that answers a libgit2 failure without an error (a lookup that
// counts as "not there"): drops our own error of that failure.
void git_forget_own_error();

// The io error with an empty path and the given fixed text.
AppError history_io_error(std::string_view text);
// "history store: {path}: {cause}" logged; the io error naming the file (the
// git folder `git_dir` when the error names none) and the cause.
AppError history_store_error(const GitError& error, const std::filesystem::path& git_dir);

}  // namespace vorin

#pragma once
// A libgit2 failure as the history keeps it: the library's error class and
// code, named by our own table for log lines ("Reference/NotFound"), never
// with the library's message. File-layer failures met during git work are
// carried with their own text.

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

  // "Class/Code", or the carried text.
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

// Fails with the last libgit2 error when `code` is negative.
GitStatus git_check(int code);

// The io error with an empty path and the given fixed text.
AppError history_io_error(std::string_view text);
// "history store: {error}" logged; the io error "the history could not be read or written".
AppError history_store_error(const GitError& error);

}  // namespace vorin

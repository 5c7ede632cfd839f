#include "core/history/git_error.hpp"

#include <git2.h>

#include <array>

#include "base/log_line.hpp"

namespace vorin {

namespace {

// libgit2's error classes, by number.
constexpr std::array<std::string_view, 36> kClassNames = {
    "None",     "NoMemory",   "Os",        "Invalid",  "Reference",  "Zlib",      "Repository", "Config",
    "Regex",    "Odb",        "Index",     "Object",   "Net",        "Tag",       "Tree",       "Indexer",
    "Ssl",      "Submodule",  "Thread",    "Stash",    "Checkout",   "FetchHead", "Merge",      "Ssh",
    "Filter",   "Revert",     "Callback",  "CherryPick", "Describe", "Rebase",    "Filesystem", "Patch",
    "Worktree", "Sha1",       "Http",      "Internal",
};

std::string_view code_name(int code) {
  switch (code) {
    case GIT_OK: return "Ok";
    case GIT_ERROR: return "Generic";
    case GIT_ENOTFOUND: return "NotFound";
    case GIT_EEXISTS: return "Exists";
    case GIT_EAMBIGUOUS: return "Ambiguous";
    case GIT_EBUFS: return "BufferTooShort";
    case GIT_EUSER: return "User";
    case GIT_EBAREREPO: return "BareRepo";
    case GIT_EUNBORNBRANCH: return "UnbornBranch";
    case GIT_EUNMERGED: return "Unmerged";
    case GIT_ENONFASTFORWARD: return "NotFastForward";
    case GIT_EINVALIDSPEC: return "InvalidSpec";
    case GIT_ECONFLICT: return "Conflict";
    case GIT_ELOCKED: return "Locked";
    case GIT_EMODIFIED: return "Modified";
    case GIT_EAUTH: return "Auth";
    case GIT_ECERTIFICATE: return "Certificate";
    case GIT_EAPPLIED: return "Applied";
    case GIT_EPEEL: return "Peel";
    case GIT_EEOF: return "Eof";
    case GIT_EINVALID: return "Invalid";
    case GIT_EUNCOMMITTED: return "Uncommitted";
    case GIT_EDIRECTORY: return "Directory";
    case GIT_EMERGECONFLICT: return "MergeConflict";
    case GIT_PASSTHROUGH: return "PassThrough";
    case GIT_ITEROVER: return "IterOver";
    case GIT_RETRY: return "Retry";
    case GIT_EMISMATCH: return "HashsumMismatch";
    case GIT_EINDEXDIRTY: return "IndexDirty";
    case GIT_EAPPLYFAIL: return "ApplyFail";
    case GIT_EOWNER: return "Owner";
    default: return "Unknown";
  }
}

}  // namespace

std::string GitError::display() const {
  if (!text.empty()) return text;
  const std::string_view klass =
      error_class >= 0 && static_cast<std::size_t>(error_class) < kClassNames.size() ? kClassNames[error_class]
                                                                                     : "Unknown";
  return std::string(klass) + "/" + std::string(code_name(code));
}

bool GitError::is_locked() const { return text.empty() && code == GIT_ELOCKED; }
bool GitError::is_not_found() const { return text.empty() && code == GIT_ENOTFOUND; }

GitError git_error_from(int code) {
  const git_error* last = git_error_last();
  return GitError{last != nullptr ? last->klass : 0, code, {}};
}

GitError git_error_of(const AppError& error) { return GitError{0, GIT_ERROR, error.display()}; }

GitError git_error_text(std::string text) { return GitError{0, GIT_ERROR, std::move(text)}; }

GitStatus git_check(int code) {
  if (code < 0) return git_error_from(code);
  return {};
}

AppError history_io_error(std::string_view text) { return AppError::io("", OsError::custom(std::string(text))); }

AppError history_store_error(const GitError& error) {
  log_line("history store: " + error.display());
  return history_io_error(kHistoryStoreFailed);
}

}  // namespace vorin

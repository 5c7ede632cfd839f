/*
 * Turns libgit2 failures into errors worded by the history itself. A call's return code goes
 * through git_check to git_error_from, which pairs it with the class of libgit2's last error, or
 * with an error one of our callbacks left in a per-thread slot. Wording is put off until cause()
 * or display() is asked, so callers can still test the code. At the outer edge,
 * history_store_error logs the failure and turns it into an AppError. The slot must be emptied
 * after each failure, by git_error_from or git_forget_own_error, or its text would be told for a
 * later one.
 */
#include "core/history/git_error.hpp"

#include <git2.h>

#include <array>
#include <optional>

#include "base/log_line.hpp"

namespace vorin {

namespace {

// What failed, by libgit2's error class (by number).
constexpr std::array<std::string_view, 36> kClassWords = {
    "the history could not be read or written",                  // None
    "there was not enough memory",                               // NoMemory
    "a file of the history or the project could not be read or written",  // Os
    "the history was asked something it cannot answer",          // Invalid
    "the history's branch or tags could not be read or written", // Reference
    "an object of the history is damaged",                       // Zlib
    "the history's repository could not be opened",              // Repository
    "the history's settings could not be read or written",       // Config
    "the history could not be read or written",                  // Regex
    "the history's objects could not be read or written",        // Odb
    "the history's index could not be read or written",          // Index
    "an object of the history is damaged or missing",            // Object
    "the history could not be read or written",                  // Net
    "a snapshot tag could not be read or written",               // Tag
    "a folder of a version could not be read",                   // Tree
    "the history's packed objects could not be read or written", // Indexer
    "the history could not be read or written",                  // Ssl
    "the history could not be read or written",                  // Submodule
    "the history could not be read or written",                  // Thread
    "the history could not be read or written",                  // Stash
    "the history could not be read or written",                  // Checkout
    "the history could not be read or written",                  // FetchHead
    "the history could not be read or written",                  // Merge
    "the history could not be read or written",                  // Ssh
    "a file of the project could not be read",                   // Filter
    "the history could not be read or written",                  // Revert
    "the history could not be read or written",                  // Callback
    "the history could not be read or written",                  // CherryPick
    "the history could not be read or written",                  // Describe
    "the history could not be read or written",                  // Rebase
    "a file of the history or the project could not be read or written",  // Filesystem
    "the history could not be read or written",                  // Patch
    "the history's work tree could not be read",                 // Worktree
    "an object of the history is damaged",                       // Sha1
    "the history could not be read or written",                  // Http
    "the history could not be read or written",                  // Internal
};

// Our own error set from inside a libgit2 callback, on this thread, until the
// failure it caused is taken up.
struct OwnError {
  std::string path;
  std::string text;
};
// Per thread, so that a failure on one thread is not told with the text a callback left on
// another. Empty means that libgit2's own class and code tell the cause.
thread_local std::optional<OwnError> t_own_error;

}  // namespace

// Carried text wins over everything; then a lock, whatever its class; then the words of the class.
// Class 10 with GIT_ENOTFOUND gives "the history's index could not be read or written (something
// it needs is missing)".
std::string GitError::cause() const {
  if (!text.empty()) return text;
  if (code == GIT_ELOCKED) return "the history is locked by another program";
  // The class indexes the table, so both ends are checked first: a negative class, or one of 36
  // and above, gets the general sentence instead of a read outside the array.
  std::string words = error_class >= 0 && static_cast<std::size_t>(error_class) < kClassWords.size()
                          ? std::string(kClassWords[error_class])
                          : std::string(kHistoryStoreFailed);
  if (code == GIT_ENOTFOUND) words += " (something it needs is missing)";
  return words;
}

std::string GitError::display() const { return path.empty() ? cause() : path + ": " + cause(); }

// Both tests ask for an empty text: an error that carries its own text counts as neither locked
// nor missing, even when its code says so, because cause() tells the text and not the code.
bool GitError::is_locked() const { return text.empty() && code == GIT_ELOCKED; }
bool GitError::is_not_found() const { return text.empty() && code == GIT_ENOTFOUND; }

// Call it right after the failing call and on the same thread, since the next libgit2 call may
// replace the last error. It takes our own error out of the slot, so a second call for the same
// failure would give only the class and code.
GitError git_error_from(int code) {
  const git_error* last = git_error_last();
  // Our reader's error stays the cause when libgit2 put its own over it on the way out.
  if (t_own_error) {
    // Class and code still come from libgit2; only the text and the path are ours. Without a last
    // error the class falls back to the object database's.
    GitError own{last != nullptr ? last->klass : GIT_ERROR_ODB, code, std::move(t_own_error->text),
                 std::move(t_own_error->path)};
    // Moving the strings out leaves the optional engaged, so it has to be emptied explicitly or
    // the next failure would pick up a hollow error.
    t_own_error.reset();
    return own;
  }
  return GitError{last != nullptr ? last->klass : 0, code, {}, {}};
}

// The path stays empty, so history_store_error will name the git folder for this error;
// git_error_at is the one to use when the file is known.
GitError git_error_of(const AppError& error) { return GitError{0, GIT_ERROR, error.display(), {}}; }

GitError git_error_text(std::string text) { return GitError{0, GIT_ERROR, std::move(text), {}}; }

GitError git_error_at(std::string path, std::string text) {
  return GitError{0, GIT_ERROR, std::move(text), std::move(path)};
}

// Zero and positive codes both pass, as some libgit2 calls answer with a count or a yes.
GitStatus git_check(int code) {
  if (code < 0) return git_error_from(code);
  return {};
}

void git_set_own_error(int error_class, std::string path, std::string text) {
  // The joined message is built before the next line moves both strings away; swapping the two
  // lines would hand libgit2 emptied strings.
  git_error_set_str(error_class, (path + ": " + text).c_str());
  t_own_error = OwnError{std::move(path), std::move(text)};
}

// Without this, the error of a lookup that was waved through would stay in the slot and be told as
// the cause of the next failure on this thread.
void git_forget_own_error() { t_own_error.reset(); }

AppError history_io_error(std::string_view text) { return AppError::io("", OsError::custom(std::string(text))); }

// The log line and the returned error name the same path and cause, so what the user sees can be
// matched with the log.
AppError history_store_error(const GitError& error, const std::filesystem::path& git_dir) {
  const std::string path = error.path.empty() ? git_dir.string() : error.path;
  log_line("history store: " + path + ": " + error.cause());
  return AppError::io(path, OsError::custom(error.cause()));
}

}  // namespace vorin

/*
 * Builds errors, words them for people and for logs, and masks project paths. The factories fix an
 * error's kind and wording once; display and short_text later choose their sentence from these
 * two, and to_ipc_error sends on the kind with the display text. Operating-system errors carry
 * their number along, which os_error_category turns into a name without any path in it. Path
 * masking stands apart from the error type and relies on a random key made on first use and shared
 * by the whole process.
 */
#include "base/app_error.hpp"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>
#include <cstdint>
#include <cstdlib>

#include "base/log_line.hpp"
#include "base/result.hpp"
#include "base/utf8.hpp"

namespace vorin {

// A value outside the declared enumerators has an empty text, which becomes "internal" here so
// that the result is never empty.
std::string_view error_kind_text(ErrorKind kind) {
  const std::string_view text = json_enum_text(kind);
  return text.empty() ? "internal" : text;
}

// With code 2 (ENOENT) the text reads "No such file or directory (os error 2)". The returned
// pointer must be used, as buf may stay unwritten.
OsError OsError::from_errno(int code) {
  char buf[256];
  // GNU strerror_r returns the text (possibly not in buf).
  const char* text = strerror_r(code, buf, sizeof buf);
  return OsError{code, std::string(text) + " (os error " + std::to_string(code) + ")"};
}

OsError OsError::custom(std::string text) { return OsError{0, std::move(text)}; }

// Code 0 marks an error made by OsError::custom, hence "Other"; a number not listed gives
// "Uncategorized". EWOULDBLOCK has no case of its own because on Linux it equals EAGAIN, and a
// repeated case value would not compile.
std::string_view os_error_category(const OsError& error) {
  switch (error.code) {
    case 0: return "Other";
    case ENOENT: return "NotFound";
    case EPERM:
    case EACCES: return "PermissionDenied";
    case ECONNREFUSED: return "ConnectionRefused";
    case ECONNRESET: return "ConnectionReset";
    case EHOSTUNREACH: return "HostUnreachable";
    case ENETUNREACH: return "NetworkUnreachable";
    case ECONNABORTED: return "ConnectionAborted";
    case ENOTCONN: return "NotConnected";
    case EADDRINUSE: return "AddrInUse";
    case EADDRNOTAVAIL: return "AddrNotAvailable";
    case ENETDOWN: return "NetworkDown";
    case EPIPE: return "BrokenPipe";
    case EEXIST: return "AlreadyExists";
    case EAGAIN: return "WouldBlock";
    case ENOTDIR: return "NotADirectory";
    case EISDIR: return "IsADirectory";
    case ENOTEMPTY: return "DirectoryNotEmpty";
    case EROFS: return "ReadOnlyFilesystem";
    case ELOOP: return "FilesystemLoop";
    case ESTALE: return "StaleNetworkFileHandle";
    case EINVAL: return "InvalidInput";
    case ETIMEDOUT: return "TimedOut";
    case ENOSPC: return "StorageFull";
    case ESPIPE: return "NotSeekable";
    case EDQUOT: return "QuotaExceeded";
    case EFBIG: return "FileTooLarge";
    case EBUSY: return "ResourceBusy";
    case ETXTBSY: return "ExecutableFileBusy";
    case EDEADLK: return "Deadlock";
    case EXDEV: return "CrossesDevices";
    case EMLINK: return "TooManyLinks";
    case ENAMETOOLONG: return "InvalidFilename";
    case E2BIG: return "ArgumentListTooLong";
    case EINTR: return "Interrupted";
    case ENOSYS:
    case EOPNOTSUPP: return "Unsupported";
    case ENOMEM: return "OutOfMemory";
    case EINPROGRESS: return "InProgress";
    case EMFILE:
    case ENFILE: return "TooManyOpenFiles";
    case EIO: return "InputOutputError";
    default: return "Uncategorized";
  }
}

// Leaves os_ at its default, code 0 with empty text; io fills it in afterwards.
AppError AppError::make(ErrorKind kind, Wording wording, std::string path, std::string message) {
  AppError e;
  e.kind_ = kind;
  e.wording_ = wording;
  e.path_ = std::move(path);
  e.message_ = std::move(message);
  return e;
}

// Relies on the member defaults in the header, NoProject with the wording of its kind; changing
// those defaults changes this error.
AppError AppError::no_project() { return AppError{}; }
AppError AppError::not_a_project(std::string path) {
  return make(ErrorKind::NotAProject, Wording::OfKind, std::move(path), {});
}
AppError AppError::not_found(std::string message) {
  return make(ErrorKind::NotFound, Wording::OfKind, {}, std::move(message));
}
AppError AppError::already_exists(std::string path) {
  return make(ErrorKind::AlreadyExists, Wording::OfKind, std::move(path), {});
}
AppError AppError::invalid(std::string message) {
  return make(ErrorKind::Invalid, Wording::OfKind, {}, std::move(message));
}
AppError AppError::busy(std::string path) { return make(ErrorKind::Busy, Wording::OfKind, std::move(path), {}); }
AppError AppError::busy_because(std::string message) {
  return make(ErrorKind::Busy, Wording::MessageOnly, {}, std::move(message));
}
AppError AppError::format(std::string path, std::string message) {
  return make(ErrorKind::Format, Wording::OfKind, std::move(path), std::move(message));
}
AppError AppError::io(std::string path, OsError error) {
  AppError e = make(ErrorKind::Io, Wording::OfKind, std::move(path), {});
  e.os_ = std::move(error);
  return e;
}
AppError AppError::not_implemented(std::string text) {
  return make(ErrorKind::NotImplemented, Wording::OfKind, {}, std::move(text));
}
AppError AppError::conflict(std::string message) {
  return make(ErrorKind::Conflict, Wording::OfKind, {}, std::move(message));
}
AppError AppError::sync_wait(std::string text) {
  return make(ErrorKind::Busy, Wording::MessageOnly, {}, std::move(text));
}
// Has the kind Io but no operating-system error behind it. MessageOnly makes display and
// short_text return before they would read the empty os_.
AppError AppError::retry(std::string message) {
  return make(ErrorKind::Io, Wording::MessageOnly, {}, std::move(message));
}

// The wording is tested before the kind, since a MessageOnly error shares its kind with errors
// that have a sentence: busy("a.md") names the path, busy_because("x") gives just "x". The path
// goes through lossy_utf8 because file names may hold bytes that are not valid UTF-8.
std::string AppError::display() const {
  if (wording_ == Wording::MessageOnly) return message_;
  const std::string path = lossy_utf8(path_);
  switch (kind_) {
    case ErrorKind::NoProject: return "no project is open";
    case ErrorKind::NotAProject: return "not a Vorin project: " + path;
    case ErrorKind::NotFound: return "not found: " + message_;
    case ErrorKind::AlreadyExists: return "already exists: " + path;
    case ErrorKind::Invalid: return "invalid request: " + message_;
    case ErrorKind::Busy: return "file is busy (held by another program): " + path;
    case ErrorKind::Format: return "cannot parse " + path + ": " + message_;
    case ErrorKind::Io: return "i/o error at " + path + ": " + os_.text;
    case ErrorKind::NotImplemented: return "not implemented yet: " + message_;
    case ErrorKind::Conflict: return "changed on disk since it was read: " + message_;
    case ErrorKind::Internal: return message_;
  }
  // Reached only by a kind outside the enumerators. With no default case, the compiler can warn
  // when a new kind lacks its sentence.
  return message_;
}

std::string AppError::short_text() const {
  if (wording_ == Wording::MessageOnly) return message_;
  switch (kind_) {
    case ErrorKind::NoProject: return "no project";
    case ErrorKind::NotAProject: return "not a project";
    case ErrorKind::NotFound: return "not found";
    case ErrorKind::AlreadyExists: return "already exists";
    case ErrorKind::Invalid: return "invalid";
    case ErrorKind::Busy: return "busy";
    case ErrorKind::Format: return "does not parse";
    // The category stands in for the system's text and the path: a missing file gives "i/o
    // NotFound".
    case ErrorKind::Io: return "i/o " + std::string(os_error_category(os_));
    case ErrorKind::NotImplemented: return "not implemented";
    case ErrorKind::Conflict: return "changed on disk";
    case ErrorKind::Internal: return message_;
  }
  return message_;
}

AppError app_error_io_errno(std::string path, int error_number) {
  return AppError::io(std::move(path), OsError::from_errno(error_number));
}
IpcError to_ipc_error(const AppError& error) { return IpcError{error.kind(), error.display()}; }

namespace {

bool is_kept_root(std::string_view c) {
  return c == "manuscript" || c == "codex" || c == "research" || c == "trash" || c == "_assets" || c == ".vorin";
}

bool is_kept_leaf(std::string_view c) {
  return c == "vorin.yaml" || c == "_folder.yaml" || c == "collections.yaml" || c == ".gitignore" ||
         c == ".gitattributes";
}

// Keeps a short plain extension, as it tells the file type: "draft.md" becomes "….md". A tail that
// is empty, longer than 8 bytes or not purely ASCII letters and digits may be part of the name, so
// "Mr. Smith" becomes just "…". A dot in first place starts a hidden name, not an extension.
std::string mask_leaf(std::string_view c) {
  if (is_kept_leaf(c)) return std::string(c);
  const auto dot = c.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    const auto ext = c.substr(dot + 1);
    bool plain = !ext.empty() && ext.size() <= 8;
    for (char ch : ext) {
      const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
      if (!alnum) plain = false;
    }
    if (plain) return "\xE2\x80\xA6." + std::string(ext);
  }
  return "\xE2\x80\xA6";
}

const std::array<unsigned char, crypto_shorthash_KEYBYTES>& process_key() {
  static const auto key = [] {
    std::array<unsigned char, crypto_shorthash_KEYBYTES> k{};
    // Must come before randombytes_buf. It returns 1 when the library is already set up, so only a
    // negative result is a failure.
    if (sodium_init() < 0) std::abort();
    randombytes_buf(k.data(), k.size());
    return k;
  }();
  return key;
}

}  // namespace

// "manuscript/Part One/draft.md" becomes "manuscript/…/….md#" and eight hex digits. The number of
// components stays visible. The digits come from the whole path, so equal paths can be matched
// within one run, but not across runs, as the key changes.
std::string redacted_path_text(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(path.substr(start));
      break;
    }
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string out;
  // The loop above pushes at least one part, even for an empty path, so this cannot wrap.
  const std::size_t last = parts.size() - 1;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back('/');
    // Tested before the last-part rule, so a path that is just "codex" stays readable. The same
    // name deeper down is masked.
    if (i == 0 && is_kept_root(parts[i])) {
      out.append(parts[i]);
    } else if (i == last) {
      out.append(mask_leaf(parts[i]));
    } else {
      out.append("\xE2\x80\xA6");
    }
  }
  unsigned char hash[crypto_shorthash_BYTES];
  crypto_shorthash(hash, reinterpret_cast<const unsigned char*>(path.data()), path.size(), process_key().data());
  std::uint64_t h = 0;
  for (int i = 0; i < 8; ++i) h |= static_cast<std::uint64_t>(hash[i]) << (8 * i);
  // Folds both halves into 32 bits: 0x1111111122222222 gives 33333333. Different paths may rarely
  // share a suffix, so it is a hint, not an identity.
  const auto folded = static_cast<std::uint32_t>((h >> 32) ^ (h & 0xFFFFFFFFu));
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "#%08x", folded);
  out.append(suffix);
  return out;
}

// Does not return. The line is logged first because abort ends the process without unwinding or
// running destructors.
void must_failed(const char* expr, const char* file, int line, std::string_view error) {
  std::string message = "a call that cannot fail failed: ";
  message.append(expr).append(" at ").append(file).append(":").append(std::to_string(line)).append(": ");
  message.append(error);
  log_line(message);
  std::abort();
}

}  // namespace vorin

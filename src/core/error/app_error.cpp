/*
 * Builds the program's error values and turns them into text: a full message, a short one that
 * leaves the path field out, and the pair of kind and message sent over IPC. A factory sets the
 * variant and the fields it needs, and the kind and both texts are chosen by switching on that
 * variant, so a new variant needs a case in all three. System errors keep their number, from which
 * a category name is derived. Separately, a path can be redacted to a form that hides its names
 * but can still be matched within one run.
 */
#include "core/error/app_error.hpp"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>
#include <cstdint>
#include <cstdlib>

#include "platform/json/json_codec.hpp"
#include "platform/unicode/utf8.hpp"

namespace vorin {

// A kind without a JSON text is shown as "internal", so the answer is not empty.
std::string_view error_kind_text(ErrorKind kind) {
  const std::string_view text = json_enum_text(kind);
  return text.empty() ? "internal" : text;
}

// In the C locale, ENOENT becomes "No such file or directory (os error 2)".
OsError OsError::from_errno(int code) {
  char buf[256];
  // GNU strerror_r returns the text (possibly not in buf).
  const char* text = strerror_r(code, buf, sizeof buf);
  // The text is copied into the string here, before `buf` goes out of scope.
  return OsError{code, std::string(text) + " (os error " + std::to_string(code) + ")"};
}

// Code 0 marks an error that has no errno behind it; its category is "Other".
OsError OsError::custom(std::string text) { return OsError{0, std::move(text)}; }

// Goes by the code alone, not the text. An errno that is not listed gives "Uncategorized", which
// keeps it apart from the "Other" of a custom error.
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
    // EWOULDBLOCK is the same number on Linux, so this case covers both names.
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

// Relies on a default AppError being the NoProject variant; another default would change what this
// answers.
AppError AppError::no_project() { return AppError{}; }

// The whole body of a factory that fills one field. It declares `e` and returns it, so it fits
// once in a function, and the closing semicolon comes from the place of use.
#define VORIN_MAKE(var, field, value) \
  AppError e;                         \
  e.variant_ = Variant::var;          \
  e.field = std::move(value);         \
  return e

AppError AppError::not_a_project(std::string path) { VORIN_MAKE(NotAProject, path_, path); }
AppError AppError::not_found(std::string message) { VORIN_MAKE(NotFound, message_, message); }
AppError AppError::already_exists(std::string path) { VORIN_MAKE(AlreadyExists, path_, path); }
AppError AppError::invalid(std::string message) { VORIN_MAKE(Invalid, message_, message); }
AppError AppError::busy(std::string path) { VORIN_MAKE(Busy, path_, path); }
AppError AppError::not_implemented(std::string text) { VORIN_MAKE(NotImplemented, message_, text); }
AppError AppError::conflict(std::string message) { VORIN_MAKE(Conflict, message_, message); }
AppError AppError::sync_wait(std::string text) { VORIN_MAKE(SyncWait, message_, text); }
AppError AppError::retry(std::string message) { VORIN_MAKE(Retry, message_, message); }
#undef VORIN_MAKE

// Written out because this variant carries a path and a message, while the macro fills a single
// field.
AppError AppError::format(std::string path, std::string message) {
  AppError e;
  e.variant_ = Variant::Format;
  e.path_ = std::move(path);
  e.message_ = std::move(message);
  return e;
}

AppError AppError::io(std::string path, OsError error) {
  AppError e;
  e.variant_ = Variant::Io;
  e.path_ = std::move(path);
  e.os_ = std::move(error);
  return e;
}

ErrorKind AppError::kind() const {
  switch (variant_) {
    case Variant::NoProject: return ErrorKind::NoProject;
    case Variant::NotAProject: return ErrorKind::NotAProject;
    case Variant::NotFound: return ErrorKind::NotFound;
    case Variant::AlreadyExists: return ErrorKind::AlreadyExists;
    case Variant::Invalid: return ErrorKind::Invalid;
    case Variant::Busy: return ErrorKind::Busy;
    case Variant::Format: return ErrorKind::Format;
    case Variant::Io: return ErrorKind::Io;
    case Variant::NotImplemented: return ErrorKind::NotImplemented;
    case Variant::Conflict: return ErrorKind::Conflict;
    // SyncWait and Retry have no kind of their own: a receiver sees busy or i/o, and only the
    // message tells them apart from the plain variants.
    case Variant::SyncWait: return ErrorKind::Busy;
    case Variant::Retry: return ErrorKind::Io;
  }
  // The switch has no default, so a compiler can warn about a variant without a case; this answer
  // is for a value that matches none.
  return ErrorKind::Internal;
}

std::string AppError::display() const {
  // A Linux file name need not be valid UTF-8, so the path is converted before it goes into a
  // message that is also sent over IPC.
  const std::string path = lossy_utf8(path_);
  switch (variant_) {
    case Variant::NoProject: return "no project is open";
    case Variant::NotAProject: return "not a Vorin project: " + path;
    case Variant::NotFound: return "not found: " + message_;
    case Variant::AlreadyExists: return "already exists: " + path;
    case Variant::Invalid: return "invalid request: " + message_;
    case Variant::Busy: return "file is busy (held by another program): " + path;
    case Variant::Format: return "cannot parse " + path + ": " + message_;
    case Variant::Io: return "i/o error at " + path + ": " + os_.text;
    case Variant::NotImplemented: return "not implemented yet: " + message_;
    case Variant::Conflict: return "changed on disk since it was read: " + message_;
    // These two bring their complete wording, so no prefix is added.
    case Variant::SyncWait:
    case Variant::Retry: return message_;
  }
  return message_;
}

std::string AppError::short_text() const {
  switch (variant_) {
    case Variant::NoProject: return "no project";
    case Variant::NotAProject: return "not a project";
    case Variant::NotFound: return "not found";
    case Variant::AlreadyExists: return "already exists";
    case Variant::Invalid: return "invalid";
    case Variant::Busy: return "busy";
    case Variant::Format: return "does not parse";
    // Names the category, not the system's text or the path: EACCES gives "i/o PermissionDenied".
    case Variant::Io: return "i/o " + std::string(os_error_category(os_));
    case Variant::NotImplemented: return "not implemented";
    case Variant::Conflict: return "changed on disk";
    case Variant::SyncWait:
    case Variant::Retry: return message_;
  }
  return message_;
}

AppError app_error_io(std::string path, OsError error) { return AppError::io(std::move(path), std::move(error)); }
AppError app_error_io_errno(std::string path, int error_number) {
  return AppError::io(std::move(path), OsError::from_errno(error_number));
}
IpcError to_ipc_error(const AppError& error) { return IpcError{error.kind(), error.display()}; }
std::string fmt_app_error(const AppError& error) { return error.display(); }
std::string app_error_short_text(const AppError& error) { return error.short_text(); }

namespace {

// Fixed names of the project layout stay readable, as they reveal nothing of the writer's own
// titles.
bool is_kept_root(std::string_view c) {
  return c == "manuscript" || c == "codex" || c == "research" || c == "trash" || c == "_assets" || c == ".vorin";
}

bool is_kept_leaf(std::string_view c) {
  return c == "vorin.yaml" || c == "_folder.yaml" || c == "collections.yaml" || c == ".gitignore" ||
         c == ".gitattributes";
}

// Hides a file name but keeps a plain extension of one to eight ASCII letters or digits: "Chapter
// one.md" keeps ".md". In "Mr. Smith arrives" the part after the dot has spaces and is hidden too,
// and a name whose only dot comes first counts as having no extension.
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

// The key is drawn once, on first use, and lasts as long as the process. The same path therefore
// has the same suffix throughout a run, but suffixes from different runs cannot be compared.
const std::array<unsigned char, crypto_shorthash_KEYBYTES>& process_key() {
  static const auto key = [] {
    std::array<unsigned char, crypto_shorthash_KEYBYTES> k{};
    // Must come before the random bytes are drawn. It answers 1 when the library was already
    // initialised, so only a negative result is a failure, and then the process stops.
    if (sodium_init() < 0) std::abort();
    randombytes_buf(k.data(), k.size());
    return k;
  }();
  return key;
}

}  // namespace

// "manuscript/Part One/Scene.md" keeps "manuscript" and ".md", hides the rest, and ends in "#"
// with eight hex digits.
std::string redacted_path_text(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      // The piece after the last slash is added even when empty, so there is at least one part and
      // `last` below cannot wrap round.
      parts.push_back(path.substr(start));
      break;
    }
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string out;
  const std::size_t last = parts.size() - 1;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back('/');
    // A layout name counts only as the first part; a folder called "trash" further down is hidden.
    // An absolute path starts with an empty part, which is masked as well.
    if (i == 0 && is_kept_root(parts[i])) {
      out.append(parts[i]);
    } else if (i == last) {
      out.append(mask_leaf(parts[i]));
    } else {
      out.append("\xE2\x80\xA6");
    }
  }
  // Taken over the full path, since different paths can look the same once masked.
  unsigned char hash[crypto_shorthash_BYTES];
  crypto_shorthash(hash, reinterpret_cast<const unsigned char*>(path.data()), path.size(), process_key().data());
  std::uint64_t h = 0;
  // Puts the bytes together lowest first by shifting, so the number does not depend on the
  // machine's byte order.
  for (int i = 0; i < 8; ++i) h |= static_cast<std::uint64_t>(hash[i]) << (8 * i);
  // Folds 64 bits into 32 by XOR of the halves: 0x0000000100000003 gives 2. Different paths can
  // share a suffix, so it is a hint for matching, not proof.
  const auto folded = static_cast<std::uint32_t>((h >> 32) ^ (h & 0xFFFFFFFFu));
  // The mark, eight digits and the closing zero take 10 of the 16 bytes.
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "#%08x", folded);
  out.append(suffix);
  return out;
}

}  // namespace vorin

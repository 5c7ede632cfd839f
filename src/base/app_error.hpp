#pragma once
// AppError: the one error type of every core operation and command.

#include <string>
#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

// Kinds as the front end sees them, in declared order.
enum class ErrorKind {
  NoProject,
  NotAProject,
  NotFound,
  AlreadyExists,
  Invalid,
  Busy,
  Format,
  Io,
  NotImplemented,
  Conflict,
  Internal,
};

// "no_project", "not_a_project", ... as written over IPC.
std::string_view error_kind_text(ErrorKind kind);

constexpr auto json_form(JsonFormOf<ErrorKind>) {
  return json_enum<ErrorKind>("no_project", "not_a_project", "not_found", "already_exists", "invalid",
                              "busy", "format", "io", "not_implemented", "conflict", "internal");
}

// An operating-system error: its error number (0 when it has none) and its text.
struct OsError {
  int code = 0;
  std::string text;

  static OsError from_errno(int code);          // strerror text
  static OsError custom(std::string text);      // an error without a number
  bool operator==(const OsError&) const = default;
};

// The category name of an operating-system error ("NotFound", "PermissionDenied", ...).
std::string_view os_error_category(const OsError& error);

class AppError {
 public:
  AppError() = default;

  static AppError no_project();
  static AppError not_a_project(std::string path);
  static AppError not_found(std::string message);
  static AppError already_exists(std::string path);
  static AppError invalid(std::string message);
  static AppError busy(std::string path);
  // Busy, the message saying why.
  static AppError busy_because(std::string message);
  static AppError format(std::string path, std::string message);
  static AppError io(std::string path, OsError error);
  static AppError not_implemented(std::string fixed_text);
  static AppError conflict(std::string message);
  static AppError sync_wait(std::string fixed_text);
  static AppError retry(std::string message);

  // The kind the front end sees. A sync wait is `busy` and a retry is `io`; both show their
  // message as it is.
  ErrorKind kind() const { return kind_; }
  // The path of NotAProject, AlreadyExists, Busy, Format and Io.
  const std::string& path() const { return path_; }
  // The message or fixed text of the other variants, and Format's message.
  const std::string& message() const { return message_; }
  const OsError& os_error() const { return os_; }

  // The display text ("no project is open", "not found: x", ...).
  std::string display() const;
  // The short text used where file names must not show.
  std::string short_text() const;

  bool operator==(const AppError& other) const = default;

 private:
  // How the error reads: in the sentence of its kind, or its message as it is.
  enum class Wording { OfKind, MessageOnly };

  static AppError make(ErrorKind kind, Wording wording, std::string path, std::string message);

  ErrorKind kind_ = ErrorKind::NoProject;
  Wording wording_ = Wording::OfKind;
  std::string path_;
  std::string message_;
  OsError os_;
};

// The record a failed command answers with: keys in the order kind, message.
struct IpcError {
  ErrorKind kind = ErrorKind::Internal;
  std::string message;
  bool operator==(const IpcError&) const = default;
};

constexpr auto json_form(JsonFormOf<IpcError>) {
  return json_record("IpcError", json_field("kind", &IpcError::kind),
                     json_field("message", &IpcError::message));
}

AppError app_error_io_errno(std::string path, int error_number);
IpcError to_ipc_error(const AppError& error);

// Masks file and folder names of a project-relative path for log lines.
std::string redacted_path_text(std::string_view project_relative_path);

}  // namespace vorin

#include "base/app_error.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace vorin {
namespace {

struct DisplayCase {
  AppError error;
  ErrorKind kind;
  std::string display;
  std::string short_text;
};

TEST(AppError, DisplayKindAndShortText) {
  const std::vector<DisplayCase> cases = {
      {AppError::no_project(), ErrorKind::NoProject, "no project is open", "no project"},
      {AppError::not_a_project("/p"), ErrorKind::NotAProject, "not a Vorin project: /p", "not a project"},
      {AppError::not_found("document x"), ErrorKind::NotFound, "not found: document x", "not found"},
      {AppError::already_exists("/p/a.md"), ErrorKind::AlreadyExists, "already exists: /p/a.md", "already exists"},
      {AppError::invalid("bad"), ErrorKind::Invalid, "invalid request: bad", "invalid"},
      {AppError::busy("/p/a.md"), ErrorKind::Busy, "file is busy (held by another program): /p/a.md", "busy"},
      {AppError::format("/p/vorin.yaml", "bad"), ErrorKind::Format, "cannot parse /p/vorin.yaml: bad",
       "does not parse"},
      {AppError::io("/p/a", OsError::custom("boom")), ErrorKind::Io, "i/o error at /p/a: boom", "i/o Other"},
      {app_error_io_errno("/p/a", ENOENT), ErrorKind::Io,
       "i/o error at /p/a: No such file or directory (os error 2)", "i/o NotFound"},
      {AppError::not_implemented("x"), ErrorKind::NotImplemented, "not implemented yet: x", "not implemented"},
      {AppError::conflict("a.md"), ErrorKind::Conflict, "changed on disk since it was read: a.md", "changed on disk"},
      {AppError::sync_wait("the folder file is waiting for Sync"), ErrorKind::Busy,
       "the folder file is waiting for Sync", "the folder file is waiting for Sync"},
      {AppError::retry("the binder needs another try"), ErrorKind::Io, "the binder needs another try",
       "the binder needs another try"},
      {AppError::busy(std::string("/p/\xff.md")), ErrorKind::Busy,
       "file is busy (held by another program): /p/\xEF\xBF\xBD.md", "busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.short_text(), c.short_text);
    const IpcError ipc = to_ipc_error(c.error);
    EXPECT_EQ(ipc.kind, c.kind);
    EXPECT_EQ(ipc.message, c.display);
  }
}

TEST(AppError, RedactedPathText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"vorin.yaml", "vorin.yaml"},
      {".vorin/recovery/a.md", ".vorin/\xE2\x80\xA6/\xE2\x80\xA6.md"},
      {"manuscript/a.b c", "manuscript/\xE2\x80\xA6"},
      {"manuscript/.hidden", "manuscript/\xE2\x80\xA6"},
      {"manuscript/part-one/chapter.md", "manuscript/\xE2\x80\xA6/\xE2\x80\xA6.md"},
      {"notes/x", "\xE2\x80\xA6/\xE2\x80\xA6"},
      {"", "\xE2\x80\xA6"},
      {"codex/_folder.yaml", "codex/_folder.yaml"},
      {"secret.verylongext", "\xE2\x80\xA6"},
  };
  const std::regex suffix("#[0-9a-f]{8}$");
  for (const auto& [path, masked] : cases) {
    SCOPED_TRACE(path);
    const std::string text = redacted_path_text(path);
    ASSERT_GE(text.size(), 9u);
    EXPECT_EQ(text.substr(0, text.size() - 9), masked);
    EXPECT_TRUE(std::regex_search(text, suffix));
    EXPECT_EQ(text, redacted_path_text(path)) << "same path, same suffix within a run";
  }
  EXPECT_NE(redacted_path_text("manuscript/a.md").substr(0), redacted_path_text("manuscript/b.md"));
}

}  // namespace
}  // namespace vorin

/*
 * Pins the exact reply texts that the command layer sends: errors as objects with `kind` and
 * `message`, rejected arguments as a JSON string. The first test builds each text and compares it
 * with a literal; the second goes the other way and reads an error record back from JSON.
 */
#include "commands/ipc/ipc_reply.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vorin {
namespace {

// `got` is filled while the table is built, so every helper has run before the first comparison;
// `name` only labels a failure.
struct ReplyCase {
  std::string name;
  std::string got;
  std::string expected;
};

TEST(IpcReply, ErrorAndArgumentReplies) {
  // The rejection of arguments is quoted JSON, while the missing key and bytes payload texts are
  // bare: they are details to be placed inside such a rejection.
  const std::vector<ReplyCase> cases = {
      {"no project", ipc_error_reply(AppError::no_project()), R"({"kind":"no_project","message":"no project is open"})"},
      {"not found", ipc_error_reply(AppError::not_found("x")), R"({"kind":"not_found","message":"not found: x"})"},
      {"unfinished", ipc_unfinished_reply("task panicked"),
       R"({"kind":"io","message":"the command didn't finish: task panicked"})"},
      {"invalid args is a string", ipc_invalid_args_reply("patch", "doc_set_meta", "invalid type: integer `5`, expected struct MetaPatch"),
       R"("invalid args `patch` for command `doc_set_meta`: invalid type: integer `5`, expected struct MetaPatch")"},
      {"missing key", ipc_missing_key_text("doc_read", "id"), "command doc_read missing required key id"},
      {"bytes payload", ipc_bytes_payload_text("doc_read", "id"),
       "command doc_read expected a value for key id but the IPC call used a bytes payload"},
      {"reply body", ipc_reply_body(std::vector<IpcError>{{ErrorKind::Conflict, "c"}}), R"([{"kind":"conflict","message":"c"}])"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(IpcReply, ErrorRecordReadsBack) {
  auto read = read_json_value<IpcError>(nlohmann::json::parse(R"({"kind":"busy","message":"m"})"));
  // `value()` may only be used on a successful read, so a failure has to end the test here.
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), (IpcError{ErrorKind::Busy, "m"}));
  EXPECT_EQ(error_kind_text(ErrorKind::NotImplemented), "not_implemented");
}

}  // namespace
}  // namespace vorin

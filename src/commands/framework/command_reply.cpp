/*
 * Keeps the one-answer rule by ownership: whichever CommandReply holds the sink owes the answer,
 * and giving the answer empties it.
 */
#include "commands/framework/command_reply.hpp"

#include <utility>

#include "commands/ipc/ipc_reply.hpp"

namespace vorin {

// A moved-from std::function may still hold its target, so exchange empties the source; otherwise
// both objects could answer.
CommandReply::CommandReply(CommandReply&& other) noexcept
    : sink_(std::exchange(other.sink_, nullptr)), drop_text_(std::move(other.drop_text_)) {}

CommandReply& CommandReply::operator=(CommandReply&& other) noexcept {
  if (this != &other) {
    if (sink_) answer(false, ipc_unfinished_reply(drop_text_));
    sink_ = std::exchange(other.sink_, nullptr);
    drop_text_ = std::move(other.drop_text_);
  }
  return *this;
}

CommandReply::~CommandReply() {
  if (sink_) answer(false, ipc_unfinished_reply(drop_text_));
}

void CommandReply::resolve(std::string json) { answer(true, std::move(json)); }

void CommandReply::reject(std::string json) { answer(false, std::move(json)); }

void CommandReply::answer(bool ok, std::string json) {
  // Cleared before the call, so a second resolve or reject does nothing.
  ReplySink sink = std::exchange(sink_, nullptr);
  if (sink) sink(ok, std::move(json));
}

}  // namespace vorin

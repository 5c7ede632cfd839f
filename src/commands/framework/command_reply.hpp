#pragma once
// The reply channel of one IPC call: answered exactly once, with the result's
// JSON text or the rejection's (the IpcError record or a JSON string). A call
// whose task is dropped before answering is answered for it:
// kind io "the command didn't finish: {}" with the drop text.

#include <functional>
#include <string>
#include <string_view>

namespace vorin {

using ReplySink = std::function<void(bool ok, std::string json)>;

class CommandReply {
 public:
  CommandReply() = default;
  explicit CommandReply(ReplySink sink) : sink_(std::move(sink)) {}
  CommandReply(CommandReply&& other) noexcept;
  CommandReply& operator=(CommandReply&& other) noexcept;
  CommandReply(const CommandReply&) = delete;
  CommandReply& operator=(const CommandReply&) = delete;
  ~CommandReply();

  void resolve(std::string json);
  void reject(std::string json);
  bool answered() const { return !sink_; }
  // What a drop before the answer reports ("the command was dropped" unless set).
  void set_drop_text(std::string text) { drop_text_ = std::move(text); }

 private:
  void answer(bool ok, std::string json);
  ReplySink sink_;
  std::string drop_text_ = "the command was dropped";
};

}  // namespace vorin

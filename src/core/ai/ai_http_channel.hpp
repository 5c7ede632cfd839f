#pragma once
// The one link between an exchange's own thread and the job that waits for
// its answer: the events in order (a head, body pieces, the end, or a
// failure). Each end is a handle that closes its side when it goes: the job
// sees a closed sender as a lost connection, the exchange thread a closed
// receiver as the sign to stop reading.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http_request.hpp"

namespace vorin {

struct AiHttpHead {
  std::uint16_t status = 0;
  AiHeaderList headers;  // lower-case names, in the order they came
};
struct AiHttpChunk {
  std::string bytes;
};
struct AiHttpEnd {};

using AiHttpEvent = std::variant<AiHttpHead, AiHttpChunk, AiHttpEnd, AiError>;

class AiHttpChannel {
 public:
  enum class Received : std::uint8_t { event, nothing_yet, closed };

  // False when the receiver has gone (the event is dropped).
  bool send(AiHttpEvent event);
  // Waits at most `wait` for the next event.
  Received receive(AiHttpEvent& out, std::chrono::milliseconds wait);
  void close_sending();
  void close_receiving();
  bool receiver_gone() const { return receiver_gone_.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex_;  // leaf: guards the queue and the sender's end
  std::condition_variable changed_;
  std::deque<AiHttpEvent> queue_;
  bool sender_closed_ = false;
  std::atomic<bool> receiver_gone_{false};
};

// The exchange thread's end; closes the sending side when it goes.
class AiHttpSender {
 public:
  explicit AiHttpSender(std::shared_ptr<AiHttpChannel> channel) : channel_(std::move(channel)) {}
  AiHttpSender(AiHttpSender&&) = default;
  AiHttpSender& operator=(AiHttpSender&&) = default;
  ~AiHttpSender() {
    if (channel_) channel_->close_sending();
  }
  bool send(AiHttpEvent event) { return channel_->send(std::move(event)); }
  bool receiver_gone() const { return channel_->receiver_gone(); }

 private:
  std::shared_ptr<AiHttpChannel> channel_;
};

// The waiting job's end; closes the receiving side when it goes.
class AiHttpReceiver {
 public:
  AiHttpReceiver() = default;
  explicit AiHttpReceiver(std::shared_ptr<AiHttpChannel> channel) : channel_(std::move(channel)) {}
  AiHttpReceiver(AiHttpReceiver&&) = default;
  AiHttpReceiver& operator=(AiHttpReceiver&& other) {
    if (this != &other) {
      if (channel_) channel_->close_receiving();
      channel_ = std::move(other.channel_);
    }
    return *this;
  }
  ~AiHttpReceiver() {
    if (channel_) channel_->close_receiving();
  }
  AiHttpChannel::Received receive(AiHttpEvent& out, std::chrono::milliseconds wait) {
    return channel_->receive(out, wait);
  }

 private:
  std::shared_ptr<AiHttpChannel> channel_;
};

}  // namespace vorin

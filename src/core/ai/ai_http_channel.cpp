/*
 * Passes events from the exchange thread to the waiting job through a queue under a mutex, with
 * one flag for each side that has closed.
 */
#include "core/ai/ai_http_channel.hpp"

namespace vorin {

bool AiHttpChannel::send(AiHttpEvent event) {
  if (receiver_gone()) return false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
  }
  changed_.notify_one();
  return true;
}

AiHttpChannel::Received AiHttpChannel::receive(AiHttpEvent& out, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return !queue_.empty() || sender_closed_; });
  // Queued events go out before `closed` is reported, so an end or failure sent just before
  // closing still arrives.
  if (!queue_.empty()) {
    out = std::move(queue_.front());
    queue_.pop_front();
    return Received::event;
  }
  return sender_closed_ ? Received::closed : Received::nothing_yet;
}

void AiHttpChannel::close_sending() {
  {
    std::lock_guard lock(mutex_);
    sender_closed_ = true;
  }
  changed_.notify_all();
}

void AiHttpChannel::close_receiving() {
  receiver_gone_.store(true, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace vorin

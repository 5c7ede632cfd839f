/*
 * Starts the fetch on its own thread, takes its outcome back through a promise and future, and
 * polls the cancel flag between short waits.
 */
#include "core/clipping/fetch_with_cancel.hpp"

#include <chrono>
#include <future>
#include <thread>

namespace vorin {

ClipResult<FetchedPage> fetch_with_cancel(std::shared_ptr<const ClipFetcher> fetcher, const Url& url, FetchMode mode,
                                          const ClipCancelFlag& cancel) {
  std::promise<ClipResult<FetchedPage>> outcome;
  std::future<ClipResult<FetchedPage>> arrived = outcome.get_future();
  // Captures are copies or moved in, because a cancelled call returns while the thread may still
  // be running.
  std::thread([fetcher = std::move(fetcher), url, mode, cancel, outcome = std::move(outcome)]() mutable {
    try {
      outcome.set_value(fetcher->fetch_clip_page(url, mode, cancel));
    } catch (...) {
      // Nothing is sent: the waiting side reads the closed channel.
    }
  }).detach();
  while (true) {
    if (cancel->load()) return clip_failure(WebClipReason::cancelled);
    if (arrived.wait_for(std::chrono::milliseconds(25)) == std::future_status::ready) {
      try {
        return arrived.get();
      } catch (const std::future_error&) {
        // An exception in the fetch leaves the promise unset; its destruction with the thread's
        // closure makes get() throw this error.
        return clip_failure(WebClipReason::offline, "the fetch stopped");
      }
    }
  }
}

}  // namespace vorin

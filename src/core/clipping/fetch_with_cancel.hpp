#pragma once
// A fetch the clip can leave at once: it runs on a detached thread of its own while the
// caller looks at the cancel flag every 25 ms.

#include <memory>

#include "core/clipping/clip_fetcher.hpp"

namespace vorin {

// `cancelled` as soon as the flag is seen set (the thread ends by itself and its outcome is
// dropped); the fetch's own outcome otherwise; `offline` "the fetch stopped" when the
// thread ended without one.
ClipResult<FetchedPage> fetch_with_cancel(std::shared_ptr<const ClipFetcher> fetcher, const Url& url, FetchMode mode,
                                          const ClipCancelFlag& cancel);

}  // namespace vorin

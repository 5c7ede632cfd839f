/*
 * Decides whether a file's last change lies far enough before a read for its stamp to stand for
 * the bytes read.
 */
#include "core/project/rescan_memo.hpp"

#include <algorithm>

namespace vorin {

bool stamp_vouches_for_read(const FileStamp& stamp, std::chrono::system_clock::time_point read_start) {
  constexpr std::int64_t kSecond = 1'000'000'000;
  // One fractional time is enough to show a fine clock. A change 1.5 s before the read vouches
  // with the 100 ms tick, but not with the 2 s tick used when both times are whole.
  const bool whole_seconds = stamp.modified_ns % kSecond == 0 && stamp.changed_ns % kSecond == 0;
  const auto tick = whole_seconds ? std::chrono::nanoseconds(kWholeSecondStampTick)
                                  : std::chrono::nanoseconds(kFineStampTick);
  const std::int64_t last_change = std::max(stamp.modified_ns, stamp.changed_ns);
  const std::int64_t start =
      std::chrono::duration_cast<std::chrono::nanoseconds>(read_start.time_since_epoch()).count();
  return last_change + tick.count() < start;
}

}  // namespace vorin

#pragma once
// The check and the download. A check asks the source for a newer release and, when the
// release passes the URL and edition checks and automatic updates (or the user) allow it,
// starts its download on the service's download thread. The download ends with the package
// kept in memory ("ready"), a failure, a refusal, or a cancellation when automatic updates
// were turned off meanwhile. Failures are told in the status, never as errors.

#include <memory>

#include "core/app/update_service.hpp"
#include "core/app/update_source.hpp"

namespace vorin {

inline constexpr std::size_t kReleaseNotesLimit = 2'000;  // Unicode scalar values

// Answers the status once the check has ended, or at once when none runs. A request that
// arrives while a check runs waits for it (and makes it manual when it is).
UpdateStatus run_update_check(UpdateService& service, const std::shared_ptr<UpdateSource>& source, bool manual);

// The download thread's body.
void run_update_download(UpdateService& service, const std::shared_ptr<UpdateSource>& source,
                         const UpdateRelease& release, const UpdateCancelFlag& cancel);

// Stores the progress; publishes it at most every 250 ms.
void update_progress_callback(UpdateService& service, std::uint64_t downloaded, std::optional<std::uint64_t> total);

}  // namespace vorin

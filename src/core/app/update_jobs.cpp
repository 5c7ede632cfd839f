/*
 * Runs an update check and, when it turns up an acceptable newer release, the download, moving the
 * service's runtime from phase to phase. run_update_check asks the source with the lock released,
 * take_newer_release judges the answer with it held, and run_update_download ends in Ready, Idle
 * or Failed. Progress reports arrive in between through update_progress_callback. The runtime is
 * touched only under the service's lock and statuses are published after it is released, so the
 * `checking` flag is what keeps a second check out during the request.
 */
#include "core/app/update_jobs.hpp"

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/app/signed_release.hpp"
#include "core/app/update_rules.hpp"

namespace vorin {
namespace {

constexpr std::int64_t kProgressPublishNanos = 250'000'000;

// The first `limit` code points of valid UTF-8.
std::string first_scalars(const std::string& text, std::size_t limit) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut never splits
  // one: a limit of 2 on "aéb" stops at byte 3 and gives "aé".
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit) return text.substr(0, i);
  }
  return text;
}

// The signed casts let the nanosecond part go below zero: from 1 s + 900 ms to 2 s + 100 ms is
// 1000 - 800 = 200 ms. The result is negative when the clock was set back.
std::int64_t nanos_between(const DateTime& earlier, const DateTime& later) {
  return (later.unix_seconds - earlier.unix_seconds) * 1'000'000'000 +
         (static_cast<std::int64_t>(later.nanos) - static_cast<std::int64_t>(earlier.nanos));
}

void refuse(UpdateRuntime& runtime, const UpdateRelease& release, UpdateFailure failure) {
  runtime.phase = UpdatePhase::Failed;
  runtime.failure = failure;
  log_line("update: " + semantic_version_text(release.version) + " refused (" +
           std::string(update_kind_text(failure)) + ")");
}

// The outcome of a check that found a release newer than the running one: whether to download.
bool take_newer_release(UpdateService& service, const UpdateSource& source, UpdateRuntime& runtime,
                        const UpdateRelease& release) {
  if (!check_pack_url(release.url, source.update_endpoint())) {
    refuse(runtime, release, UpdateFailure::BadManifest);
    return false;
  }
  // At this point only the address tells the flavour; run_update_download tests it again with the
  // file name from the signature.
  if (!release_flavour_ok(release.url, service.flavour())) {
    refuse(runtime, release, UpdateFailure::WrongFlavour);
    return false;
  }
  // The user may have turned automatic updates off while the check ran.
  if (!runtime.manual && (!runtime.file.auto_update || !runtime.file.note_seen)) {
    runtime.phase = UpdatePhase::Idle;
    log_line("update: automatic checks turned off during the check: not downloading");
    return false;
  }
  const std::string version = semantic_version_text(release.version);
  runtime.file.last_found = version;
  runtime.phase = UpdatePhase::Downloading;
  runtime.offer = UpdateOffer{version, std::nullopt, release.pub_date};
  runtime.progress = UpdateProgress{0, std::nullopt};
  // A fresh flag for each download, so one already set for an earlier download cannot stop this
  // one.
  runtime.cancel = std::make_shared<std::atomic<bool>>(false);
  log_line("update: " + version + " found, downloading");
  return true;
}

}  // namespace

UpdateStatus run_update_check(UpdateService& service, const std::shared_ptr<UpdateSource>& source, bool manual) {
  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  if (service.disabled()) return service.status_locked();
  if (runtime.checking) {
    // The manual request joins the running check. take_newer_release reads this flag when the
    // answer arrives, so the download then goes ahead even with automatic updates off.
    if (manual) runtime.manual = true;
    // The wait gives up the lock until the other check is done; the status returned may therefore
    // already be Downloading.
    service.check_finished().wait(lock, [&runtime] { return !runtime.checking; });
    return service.status_locked();
  }
  // Going on would reset the offer that belongs to the package being held or installed.
  if (runtime.phase == UpdatePhase::Ready || runtime.phase == UpdatePhase::Installing) return service.status_locked();
  if (runtime.phase == UpdatePhase::Downloading) {
    if (manual) runtime.manual = true;
    return service.status_locked();
  }
  if (!next_check_due(runtime.file, service.disabled(), manual, service.now(), service.running_version())) {
    return service.status_locked();
  }
  // Set before the unlock below, so a caller arriving during the request waits for this check
  // instead of starting its own.
  runtime.checking = true;
  runtime.manual = manual;
  runtime.phase = UpdatePhase::Checking;
  runtime.failure.reset();
  runtime.offer.reset();
  runtime.progress.reset();
  const UpdateStatus started = service.status_locked();
  lock.unlock();
  service.publish(started);

  // The request can take long, so it runs without the lock; the state is read and changed again
  // only after relocking.
  auto answer = source->check_update(service.running_version());

  lock.lock();
  const DateTime checked = service.now();
  std::optional<UpdateRelease> to_download;
  if (!answer.ok()) {
    const UpdateFailure failure = answer.error();
    // Offline or a local fault: the next automatic request checks again.
    if (failure != UpdateFailure::Offline && failure != UpdateFailure::Io) runtime.file.checked_at = checked;
    runtime.phase = UpdatePhase::Failed;
    runtime.failure = failure;
    log_line("update: check failed (" + std::string(update_kind_text(failure)) + ")");
  } else if (const auto& release = answer.value();
             !release || !release_is_newer(service.running_version(), release->version)) {
    runtime.file.checked_at = checked;
    runtime.file.last_found.reset();
    runtime.phase = UpdatePhase::None;
    log_line("update: up to date");
  } else {
    // Recorded before the release is judged, so a release that is then refused still counts as a
    // completed check.
    runtime.file.checked_at = checked;
    if (take_newer_release(service, *source, runtime, *release)) to_download = *release;
  }
  // Cleared under the lock and before notify_all, as the waiting callers test this flag when they
  // wake.
  runtime.checking = false;
  service.save_locked();
  const UpdateStatus ended = service.status_locked();
  // Copied while the lock is held: the download must keep the flag made for it, even if the
  // runtime's is replaced later.
  const UpdateCancelFlag cancel = runtime.cancel;
  lock.unlock();
  service.check_finished().notify_all();
  service.publish(ended);
  if (to_download) {
    // The job shares ownership of the source and owns its copy of the release, but holds the
    // service by reference, so the service must outlive it.
    service.start_download([&service, source, release = std::move(*to_download), cancel] {
      run_update_download(service, source, release, cancel);
    });
  }
  return ended;
}

void run_update_download(UpdateService& service, const std::shared_ptr<UpdateSource>& source,
                         const UpdateRelease& release, const UpdateCancelFlag& cancel) {
  auto bytes = source->download_update(
      release,
      [&service](std::uint64_t downloaded, std::optional<std::uint64_t> total) {
        update_progress_callback(service, downloaded, total);
      },
      cancel);

  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  const std::string version = semantic_version_text(release.version);
  // Tested before the result: a package that arrived in full after a cancel is dropped, and an
  // error caused by the cancel is not shown as a failure.
  if (cancel->load()) {
    runtime.phase = UpdatePhase::Idle;
    runtime.offer.reset();
    runtime.progress.reset();
    runtime.manual = false;
    log_line("update: download cancelled");
  } else if (!bytes.ok()) {
    runtime.phase = UpdatePhase::Failed;
    runtime.failure = bytes.error();
    runtime.progress.reset();
    runtime.file.last_found.reset();
    log_line("update: download failed (" + std::string(update_kind_text(bytes.error())) + ")");
  } else if (const auto file = signed_file_name(release.signature);
             file && file->starts_with(flavour_package_prefix(service.flavour()))) {
    // Reached only when the signature yields a file name with this flavour's prefix. A missing
    // name or another prefix ends in the refusal below, although the download itself succeeded.
    runtime.phase = UpdatePhase::Ready;
    runtime.ready_package = std::move(bytes).value();
    if (runtime.offer) {
      runtime.offer->notes =
          release.notes ? std::optional(first_scalars(*release.notes, kReleaseNotesLimit)) : std::nullopt;
    }
    log_line("update: " + version + " ready");
  } else {
    runtime.progress.reset();
    runtime.file.last_found.reset();
    refuse(runtime, release, UpdateFailure::WrongFlavour);
  }
  // A manual request covers one run only; the next check sets the flag anew.
  runtime.manual = false;
  service.save_locked();
  const UpdateStatus ended = service.status_locked();
  lock.unlock();
  service.publish(ended);
}

void update_progress_callback(UpdateService& service, std::uint64_t downloaded, std::optional<std::uint64_t> total) {
  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  runtime.progress = UpdateProgress{downloaded, total};
  const DateTime now = service.now();
  // Progress is stored on each call but published at most every 250 ms: after a publish at 0 ms, a
  // call at 100 ms returns here and one at 260 ms publishes. A skipped last report does no harm,
  // since run_update_download publishes the final status itself.
  if (runtime.last_progress_publish && nanos_between(*runtime.last_progress_publish, now) < kProgressPublishNanos) {
    return;
  }
  runtime.last_progress_publish = now;
  const UpdateStatus status = service.status_locked();
  lock.unlock();
  service.publish(status);
}

}  // namespace vorin

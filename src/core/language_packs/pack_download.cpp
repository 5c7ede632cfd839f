/*
 * Runs a pack download from request to final state. pack_download marks the pack as downloading
 * under the state lock and starts a detached thread, which fetches the manifest, plans the
 * transfer, fetches the archive, verifies it and commits it. Slow work happens without the lock;
 * it is taken briefly for each state change. Failures go through end_pack_download, while a
 * successful commit sets the installed state itself. Cancelling only sets a shared flag that the
 * thread looks at later.
 */
#include "core/language_packs/pack_download.hpp"

#include <system_error>
#include <thread>

#include "core/app/signed_release.hpp"
#include "core/language_packs/pack_install.hpp"
#include "core/language_packs/pack_signature.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr auto kProgressEvery = std::chrono::milliseconds(250);

// What one download carries once the manifest's entry is accepted.
struct DownloadPlan {
  // Only used for showing progress; the received size is not compared with it here.
  std::optional<std::uint64_t> expected;
  std::string version;
  Url url;
  std::string signature;
};

// Checks the manifest's entry before any archive byte is fetched. Each refusal is bad_manifest: no
// entry, an unusable URL, a file name without the pack's prefix or ".zip", a version below the
// minimum, or a blank signature.
Result<DownloadPlan, PackFailure> plan_download(const PackManifest& manifest, PackId id, const Url& manifest_url) {
  const PackIdTexts texts = pack_id_texts(id);
  const auto found = manifest.packs.find(std::string(texts.id));
  if (found == manifest.packs.end()) return PackFailure::bad_manifest;
  const PackManifestEntry& entry = found->second;
  auto url = parse_url(trim_white_space(entry.url));
  if (!url || !check_pack_url(*url, manifest_url)) return PackFailure::bad_manifest;
  if (url->has_opaque_path || url->path.empty()) return PackFailure::bad_manifest;
  const std::string& last = url->path.back();
  if (!last.starts_with(texts.prefix) || !last.ends_with(".zip")) return PackFailure::bad_manifest;
  const std::string version(trim_white_space(entry.version));
  if (version.empty() || !version_at_least(version, texts.minimum_version)) return PackFailure::bad_manifest;
  if (trim_white_space(entry.signature).empty()) return PackFailure::bad_manifest;
  return DownloadPlan{entry.bytes, version, std::move(*url), entry.signature};
}

}  // namespace

PacksStatus pack_download(const SharedPackManager& manager, PackId id, std::shared_ptr<PackSource> source) {
  CancelFlag cancel;
  PacksStatus status;
  {
    const auto lock = lock_packs_state(*manager);
    PackRuntime& runtime = manager->state.of(id);
    if (runtime.state == PackState::downloading) return build_packs_status(manager->state);
    // Each download gets a new flag, so a cancel meant for an earlier one cannot stop this one.
    cancel = std::make_shared<std::atomic<bool>>(false);
    runtime.state = PackState::downloading;
    runtime.failure.reset();
    runtime.progress = PackProgress{};
    runtime.last_progress_event.reset();
    runtime.cancel = cancel;
    notify_packs_changed(*manager, manager->state);
    // Built before the thread starts, so the reply shows the downloading state however quickly the
    // thread ends.
    status = build_packs_status(manager->state);
  }
  // The lock is already released here, which the catch branch needs: end_pack_download and
  // packs_status both take it themselves.
  try {
    // The captured shared pointers keep the manager, source and flag alive for the detached
    // thread.
    std::thread([manager, id, source = std::move(source), cancel] {
      download_and_install_pack(manager, id, source, cancel);
    }).detach();
  } catch (const std::system_error&) {
    // No thread, so nothing else would end the downloading state.
    end_pack_download(*manager, id, PackFailure::download, false);
    return packs_status(*manager);
  }
  return status;
}

PacksStatus pack_cancel(PackManager& manager, PackId id) {
  const auto lock = lock_packs_state(manager);
  PackRuntime& runtime = manager.state.of(id);
  // The flag exists whenever the state is downloading, as both are set under one lock. The state
  // itself changes only when the thread ends.
  if (runtime.state == PackState::downloading) runtime.cancel->store(true);
  return build_packs_status(manager.state);
}

void download_and_install_pack(const SharedPackManager& manager, PackId id, const std::shared_ptr<PackSource>& source,
                               const CancelFlag& cancel) {
  const auto end = [&](PackFailure kind, bool cancelled) { end_pack_download(*manager, id, kind, cancelled); };
  // Reads the flag at the moment of failure, so a transfer broken off by a cancel ends as
  // cancelled and not as failed.
  const auto end_with = [&](PackFailure kind) { end(kind, cancel->load()); };
  auto manifest = source->fetch_pack_manifest();
  if (!manifest.ok()) return end_with(manifest.error());
  auto planned = plan_download(manifest.value(), id, source->manifest_url());
  if (!planned.ok()) return end_with(planned.error());
  const DownloadPlan plan = std::move(planned).value();
  // Drops the manifest's entries before the long transfer; the plan holds its own copies.
  manifest = PackManifest{};
  {
    const auto lock = lock_packs_state(*manager);
    PackRuntime& runtime = manager->state.of(id);
    runtime.available_version = plan.version;
    runtime.download_bytes = plan.expected;
    runtime.progress = PackProgress{0, plan.expected};
    notify_packs_changed(*manager, manager->state);
  }
  auto archive = source->fetch_pack_url(
      plan.url,
      [&](std::uint64_t downloaded, std::optional<std::uint64_t> total) {
        set_pack_progress(*manager, id, plan.expected, downloaded, total);
      },
      cancel);
  if (!archive.ok()) return end_with(archive.error());
  // Catches a cancel that came too late to stop the transfer, before the checks begin.
  if (cancel->load()) return end(PackFailure::download, true);
  auto version = verify_pack_signature(manager->public_key, plan.signature, archive.value(), id, plan.version);
  // Passes false on purpose: a bad signature or archive is shown as a failure even if a cancel
  // arrives during the check.
  if (!version.ok()) return end(version.error(), false);
  if (auto valid = validate_pack_archive(id, archive.value()); !valid.ok()) return end(valid.error(), false);
  if (auto committed = commit_installed_pack(*manager, id, version.value(), archive.value(), &cancel);
      !committed.ok()) {
    return end_with(committed.error());
  }
}

void set_pack_progress(PackManager& manager, PackId id, std::optional<std::uint64_t> expected,
                       std::uint64_t downloaded, std::optional<std::uint64_t> total) {
  const auto lock = lock_packs_state(manager);
  const auto now = manager.clock();
  PackRuntime& runtime = manager.state.of(id);
  // The transfer's own total wins; the manifest's size fills in when there is none.
  runtime.progress = PackProgress{downloaded, total ? total : expected};
  if (runtime.last_progress_event) {
    const auto since = now - *runtime.last_progress_event;
    // The new numbers are already stored, only the announcement is skipped. With calls at 0, 100
    // and 260 ms, the first and third are announced.
    if (since < kProgressEvery) return;  // a clock gone backwards counts as too soon
  }
  runtime.last_progress_event = now;
  notify_packs_changed(manager, manager.state);
}

void end_pack_download(PackManager& manager, PackId id, PackFailure kind, bool cancelled) {
  const auto lock = lock_packs_state(manager);
  PackRuntime& runtime = manager.state.of(id);
  runtime.progress.reset();
  // A failed update leaves an installed pack usable: its state returns to installed and the
  // failure kind is shown beside it.
  if (manager.state.file.installed.contains(id)) {
    runtime.state = PackState::installed;
  } else {
    runtime.state = cancelled ? PackState::not_installed : PackState::failed;
  }
  if (cancelled) {
    runtime.failure.reset();
  } else {
    runtime.failure = kind;
  }
  notify_packs_changed(manager, manager.state);
}

}  // namespace vorin

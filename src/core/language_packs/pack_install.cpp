/*
 * Puts checked archives into the packs folder and takes them out again, keeping the file, the
 * install record and the runtime state in step. Imports verify the signature and then the content
 * before calling commit_installed_pack, which itself checks neither. Commit and removal hold the
 * state lock through the file work and the state change, and announce the result only after the
 * state has been saved.
 */
#include "core/language_packs/pack_install.hpp"

#include "base/utf8.hpp"
#include "core/language_packs/pack_signature.hpp"
#include "core/language_packs/pack_source.hpp"
#include "platform/blake3/blake3.hpp"

namespace vorin {
namespace {

constexpr char kDownloadInProgress[] = "pack download is in progress";

}  // namespace

Result<void, PackFailure> commit_installed_pack(PackManager& manager, PackId id, const std::string& version,
                                                std::string_view archive, const CancelFlag* cancel) {
  // The archive is hashed before the lock is taken, so other callers do not wait for it.
  InstalledPackMeta meta{version, archive.size(), blake3_hex(archive), packs_time_text(manager.clock())};
  const auto lock = lock_packs_state(manager);
  // pack_cancel takes the same lock, so a cancel either lands before this test and stops the
  // install, or finds the pack no longer downloading and does nothing.
  if (cancel && *cancel && (*cancel)->load()) return PackFailure::download;
  if (!manager.fs->create_dir_all(manager.packs_folder).ok()) return PackFailure::io;
  // The archive is written before its record, so a failed write leaves the old record in place.
  if (!manager.fs->write_atomic(pack_file_path(manager, id), archive).ok()) return PackFailure::io;
  PacksLocked& state = manager.state;
  // The cached index belongs to the archive just replaced.
  if (auto lang = thesaurus_lang_of(id)) forget_thesaurus(manager, state, *lang);
  state.file.installed.insert_or_assign(id, std::move(meta));
  PackRuntime& runtime = state.of(id);
  runtime.state = PackState::installed;
  runtime.failure.reset();
  runtime.progress.reset();
  if (!save_packs_state(manager, state).ok()) return PackFailure::io;
  notify_packs_changed(manager, state);
  return {};
}

Result<PacksStatus> pack_import(PackManager& manager, PackId id, const std::string& path,
                                const std::optional<std::string>& signature_path) {
  {
    const auto lock = lock_packs_state(manager);
    // The lock covers this test only and is released before the files are read.
    if (manager.state.of(id).state == PackState::downloading) return AppError::invalid(kDownloadInProgress);
  }
  auto archive = manager.fs->read_capped(path, kPackArchiveCap);
  if (!archive.ok()) return AppError::io(path, archive.error());
  if (archive.value().size() > kPackArchiveCap) return AppError::invalid("pack file exceeds size limit");
  const std::string sig_path = signature_path ? *signature_path : path + ".sig";
  auto signature = manager.fs->read_capped(sig_path, kPackSignatureCap);
  if (!signature.ok()) return AppError::invalid("missing signature file (.sig) beside the pack");
  if (!is_valid_utf8(signature.value())) return AppError::invalid("signature file is not valid UTF-8");
  // There is no manifest to compare with, so no expected version is given; the version recorded is
  // the one the verification returns.
  auto version = verify_pack_signature(manager.public_key, signature.value(), archive.value(), id, std::nullopt);
  if (!version.ok()) return AppError::invalid("pack signature could not be verified");
  if (!validate_pack_archive(id, archive.value()).ok()) {
    return AppError::invalid("pack archive is damaged or incompatible");
  }
  // An import has no cancel flag, hence the null pointer.
  if (!commit_installed_pack(manager, id, version.value(), archive.value(), nullptr).ok()) {
    return AppError::invalid("could not save verified pack");
  }
  return packs_status(manager);
}

Result<PacksStatus> pack_remove(PackManager& manager, PackId id) {
  const auto lock = lock_packs_state(manager);
  PacksLocked& state = manager.state;
  if (state.of(id).state == PackState::downloading) return AppError::invalid(kDownloadInProgress);
  const std::filesystem::path file = pack_file_path(manager, id);
  auto entry = manager.fs->stat(file);
  // A file that is already gone is no error; the record is still cleared.
  if (entry.ok() && entry.value() && entry.value()->is_file) {
    // Returning here leaves record and state untouched, so a pack whose file cannot be deleted
    // still counts as installed.
    if (auto removed = manager.fs->remove_file(file); !removed.ok()) return AppError::io(file.string(), removed.error());
  }
  if (auto lang = thesaurus_lang_of(id)) forget_thesaurus(manager, state, *lang);
  state.file.installed.erase(id);
  PackRuntime& runtime = state.of(id);
  runtime.state = PackState::not_installed;
  runtime.failure.reset();
  runtime.progress.reset();
  TRY(save_packs_state(manager, state));
  notify_packs_changed(manager, state);
  return build_packs_status(state);
}

}  // namespace vorin

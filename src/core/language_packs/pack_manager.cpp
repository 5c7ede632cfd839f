/*
 * Holds the shared state of the language packs: loads it from packs.json, saves it, guards it with
 * one mutex and builds the status shown to callers. Loading compares the install records with the
 * archive files on disk, so a pack counts as installed only when both exist. Helpers that take a
 * PacksLocked expect the caller to hold the lock from lock_packs_state, while packs_status takes
 * it itself. Changes follow one pattern: lock, alter the state, save if it must last, then notify.
 */
#include "core/language_packs/pack_manager.hpp"

#include <cerrno>
#include <utility>

#include "base/ascii.hpp"
#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {
namespace {

// packs.json holds a few records and at most 5,500 short words.
constexpr std::uint64_t kPacksStateReadCap = 16ull * 1024 * 1024;

constexpr char kUnreadableLine[] = "packs: packs.json unreadable, backed up to packs.json.corrupt";

// The state as read: the file's content, or the empty state when it is missing or unreadable.
PacksStateFile read_packs_state_file(ProjectFs& fs, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kPacksStateFileName;
  const std::filesystem::path corrupt = folder / kPacksCorruptFileName;
  auto bytes = fs.read_regular_capped(file, kPacksStateReadCap);
  if (!bytes.ok()) {
    // A missing file is the normal first start: empty state, no backup and no log line.
    if (bytes.error().code == ENOENT) return {};
    // Not readable now, perhaps readable later: moved aside, so that the next save does not
    // replace the dictionary, the ignored rules and the install records unseen.
    (void)fs.rename(file, corrupt);
    log_line(kUnreadableLine);
    return {};
  }
  // Content above the cap is not parsed; like broken JSON, it goes to the backup file and the
  // state starts empty.
  if (bytes.value().size() <= kPacksStateReadCap) {
    if (auto state = read_json_text<PacksStateFile>(bytes.value()); state.ok()) return std::move(state).value();
  }
  (void)fs.write_atomic(corrupt, bytes.value());
  log_line(kUnreadableLine);
  return {};
}

}  // namespace

SharedPackManager load_packs_state(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& data_folder,
                                   std::string public_key, PacksClock clock, PacksChanged changed) {
  auto manager = std::make_shared<PackManager>();
  manager->packs_folder = data_folder / "packs";
  manager->public_key = std::move(public_key);
  manager->fs = std::move(fs);
  manager->clock = std::move(clock);
  manager->changed = std::move(changed);
  // No lock is needed while loading, since the manager has not been handed out yet.
  PacksLocked& state = manager->state;
  state.file = read_packs_state_file(*manager->fs, manager->packs_folder);
  for (PackId id : kPackIds) {
    auto entry = manager->fs->stat(pack_file_path(*manager, id));
    const bool present = entry.ok() && entry.value() && entry.value()->is_file;
    // The record is dropped in memory only; packs.json keeps it until the next save.
    if (!present) state.file.installed.erase(id);
    // An archive without a record does not count as installed either, because there is no size or
    // digest to check it against.
    state.of(id).state = present && state.file.installed.contains(id) ? PackState::installed : PackState::not_installed;
  }
  return manager;
}

// The mutex is not recursive: code holding this lock must call build_packs_status, not
// packs_status, or it blocks on itself.
std::unique_lock<std::mutex> lock_packs_state(PackManager& manager) {
  return std::unique_lock<std::mutex>(manager.state_mutex);
}

Status save_packs_state(PackManager& manager, const PacksLocked& state) {
  // The folder may not exist before the first save, so it is made here.
  if (auto made = manager.fs->create_dir_all(manager.packs_folder); !made.ok()) {
    return AppError::io(manager.packs_folder.string(), made.error());
  }
  std::string text = to_json_string(state.file, JsonLayout::pretty);
  text += '\n';
  return manager.fs->write_atomic(manager.packs_folder / kPacksStateFileName, text);
}

// The callback runs on the caller's thread, and the pack operations call this with the state lock
// held, so it must not take that lock again.
void notify_packs_changed(PackManager& manager, const PacksLocked& state) {
  if (manager.changed) manager.changed(build_packs_status(state));
}

PacksStatus build_packs_status(const PacksLocked& state) {
  PacksStatus status;
  status.packs.reserve(kPackIds.size());
  for (PackId id : kPackIds) {
    const PackRuntime& runtime = state.of(id);
    PackInfo info;
    info.id = id;
    info.state = runtime.state;
    // The version and size come from the install record, the rest from the runtime state, so an
    // installed pack can show an available version as well.
    if (auto found = state.file.installed.find(id); found != state.file.installed.end()) {
      info.version = found->second.version;
      info.installed_bytes = found->second.bytes;
    }
    info.available_version = runtime.available_version;
    info.download_bytes = runtime.download_bytes;
    info.progress = runtime.progress;
    info.failure = runtime.failure;
    status.packs.push_back(std::move(info));
  }
  status.custom_words = state.file.custom_words;
  status.ignored_rules = state.file.ignored_rules;
  return status;
}

PacksStatus packs_status(PackManager& manager) {
  const auto lock = lock_packs_state(manager);
  return build_packs_status(manager.state);
}

std::filesystem::path pack_file_path(const PackManager& manager, PackId id) {
  return manager.packs_folder / std::string(pack_id_texts(id).archive);
}

bool is_lang_id(std::string_view tag) {
  const std::string lower = ascii_lowered(tag);
  // The hyphen keeps other tags out: "ID" and "id-ID" match, "idx" does not.
  return lower == "id" || lower.starts_with("id-");
}

std::optional<ThesaurusLang> thesaurus_lang_of(PackId id) {
  if (id == PackId::en_thesaurus) return ThesaurusLang::en;
  if (id == PackId::id_thesaurus) return ThesaurusLang::id;
  return std::nullopt;
}

// Called when a thesaurus archive is replaced or removed. The cache mutex is taken inside the
// state lock; code needing both must keep that order, or two threads can block each other.
void forget_thesaurus(PackManager& manager, PacksLocked& state, ThesaurusLang lang) {
  const auto slot = static_cast<std::size_t>(lang);
  ++state.thesaurus_generation[slot];
  const std::unique_lock cache(manager.thesaurus_cache[slot].mutex);
  manager.thesaurus_cache[slot].index.reset();
}

std::string packs_time_text(std::chrono::system_clock::time_point time) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  std::int64_t seconds = nanos / 1'000'000'000;
  std::int64_t rest = nanos % 1'000'000'000;
  // Division rounds toward zero, so times before 1970 leave a negative rest. For -1.5 s, seconds
  // is -1 and rest -500,000,000; the step makes them -2 and 500,000,000, the same moment with a
  // fraction that fits an unsigned value.
  if (rest < 0) {
    rest += 1'000'000'000;
    --seconds;
  }
  return format_rfc3339(utc_date_time(seconds, static_cast<std::uint32_t>(rest)), Fraction::Auto);
}

}  // namespace vorin

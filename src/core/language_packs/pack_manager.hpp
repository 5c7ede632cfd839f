#pragma once
// The pack manager: the one keeper of the language packs in a process. It owns the packs
// folder, packs.json (installed packs with their integrity record, the personal dictionary,
// the ignored grammar rules), each pack's state in memory (installed, downloading, failed)
// and the loaded thesauri; every change is announced through the change callback, which
// the program sends as "vorin://packs-changed".
//
// Locks: `state_mutex` guards `state`; it is held for short steps only (no transfer and no
// archive check runs under it) and around the save of packs.json and the announcement. A
// thesaurus slot's own lock is taken only under it or alone, never the other way round.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/language_packs/pack_records.hpp"

namespace vorin {

struct ThesaurusIndex;

using PacksClock = std::function<std::chrono::system_clock::time_point()>;
using PacksChanged = std::function<void(const PacksStatus&)>;
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// What is known of one pack in memory only.
struct PackRuntime {
  PackState state = PackState::not_installed;
  std::optional<PackFailure> failure;
  std::optional<PackProgress> progress;               // only while downloading
  std::optional<std::uint64_t> download_bytes;        // announced by the last manifest read
  std::optional<std::string> available_version;       // offered by the last manifest read
  CancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
  std::optional<std::chrono::system_clock::time_point> last_progress_event;
};

// The two thesaurus languages, in the order of their slots.
enum class ThesaurusLang : std::uint8_t { en, id };

// The guarded state.
struct PacksLocked {
  PacksStateFile file;
  std::array<PackRuntime, 4> runtime;
  std::array<std::uint64_t, 2> thesaurus_generation{};

  PackRuntime& of(PackId id) { return runtime[static_cast<std::size_t>(id)]; }
  const PackRuntime& of(PackId id) const { return runtime[static_cast<std::size_t>(id)]; }
};

// A loaded thesaurus, shared with the lookups that use it.
struct ThesaurusSlot {
  std::shared_mutex mutex;
  std::shared_ptr<const ThesaurusIndex> index;
};

struct PackManager {
  std::filesystem::path packs_folder;
  std::string public_key;  // empty: no key, every signature fails
  std::shared_ptr<ProjectFs> fs;
  PacksClock clock;
  PacksChanged changed;

  std::mutex state_mutex;
  PacksLocked state;
  std::array<ThesaurusSlot, 2> thesaurus_cache;
};

using SharedPackManager = std::shared_ptr<PackManager>;

inline constexpr std::string_view kPacksStateFileName = "packs.json";
inline constexpr std::string_view kPacksCorruptFileName = "packs.json.corrupt";

// Reads packs.json from `data_folder`/"packs" and looks which archives are there. Never
// fails: a missing file is the empty state; a file that cannot be read or does not parse is
// copied to "packs.json.corrupt", logged, and the state starts empty. Writes nothing else.
SharedPackManager load_packs_state(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& data_folder,
                                   std::string public_key, PacksClock clock, PacksChanged changed);

std::unique_lock<std::mutex> lock_packs_state(PackManager& manager);

// Writes packs.json whole (pretty, then a line feed), creating the packs folder first.
Status save_packs_state(PackManager& manager, const PacksLocked& state);

// Hands the status to the change callback; the caller holds the state lock.
void notify_packs_changed(PackManager& manager, const PacksLocked& state);

PacksStatus build_packs_status(const PacksLocked& state);

// Takes the lock, builds the status.
PacksStatus packs_status(PackManager& manager);

std::filesystem::path pack_file_path(const PackManager& manager, PackId id);

// "id" in any letter case, or a tag whose lower-case form starts with "id-".
bool is_lang_id(std::string_view tag);

// The thesaurus a pack is, if it is one.
std::optional<ThesaurusLang> thesaurus_lang_of(PackId id);

// Empties a thesaurus's slot and counts its generation on: its archive was replaced or removed.
// The caller holds the state lock.
void forget_thesaurus(PackManager& manager, PacksLocked& state, ThesaurusLang lang);

// RFC 3339 in UTC with "+00:00", fractional seconds only when not zero.
std::string packs_time_text(std::chrono::system_clock::time_point time);

}  // namespace vorin

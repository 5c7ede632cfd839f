/*
 * Runs the background thread that makes timed checkpoints and packs the repository. The thread
 * warms the caches, then wakes once per tick to ask checkpoint_if_due and, at longer intervals,
 * maintain_history_store. Due times are worked out from the write counter and the checkpoint clock
 * kept in the context, both read under the history lock. Failures are logged and the loop goes on;
 * it ends when the alive flag goes down.
 */
#include "core/history/history_job.hpp"

#include "base/log_line.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"

namespace vorin {

namespace {

// Lower case only, as git names its object files. An empty text passes, so callers check the
// length first.
bool is_hex(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The nanosecond parts are made signed before subtracting, so a smaller later part borrows
// correctly: 12 s 100 ms less 10 s 900 ms is 2 s - 800 ms = 1.2 s. The result is negative when the
// clock was set back.
std::chrono::nanoseconds since(const DateTime& later, const DateTime& earlier) {
  return std::chrono::seconds(later.unix_seconds - earlier.unix_seconds) +
         std::chrono::nanoseconds(static_cast<std::int64_t>(later.nanos) - static_cast<std::int64_t>(earlier.nanos));
}

void history_job(std::shared_ptr<HistoryContext> context, std::chrono::milliseconds tick) {
  using Clock = std::chrono::steady_clock;
  warm_history_caches(*context);
  // The first packing check waits 30 s, to stay clear of the work of opening; later ones follow
  // 600 s after the previous check began.
  auto next_maintenance = Clock::now() + std::chrono::seconds(30);
  while (context->alive->load()) {
    {
      std::unique_lock lock(context->job_mutex);
      // The predicate lets a notified wait end before the tick is over when the project closes,
      // and makes other wake-ups go back to waiting.
      context->job_wake.wait_for(lock, tick, [&] { return !context->alive->load(); });
    }
    if (!context->alive->load()) break;
    if (auto made = checkpoint_if_due(*context); !made.ok()) {
      log_line("checkpoint failed: " + made.error().display());
    }
    if (Clock::now() >= next_maintenance) {
      next_maintenance = Clock::now() + std::chrono::seconds(600);
      maintain_history_store(*context);
    }
  }
}

}  // namespace

// Reads the newest version's documents once, so that the first checkpoint after
// opening finds them in the caches instead of reading every stored document.
void warm_history_caches(HistoryContext& context) {
  HistoryGuard guard(context);
  ProjectHistory* history = context.history.get();
  if (history == nullptr || !context.alive->load()) return;
  const auto head = history_head_commit(*history);
  if (!head) return;
  // A failure here is met again, and reported, by the operation that needs the version.
  if (auto tree = commit_tree(*history, *head); tree.ok()) (void)version_counts(*history, tree.value());
}

// 2 s gives 1 s, 1500 ms gives 750 ms, and 150 ms gives 100 ms, not 75.
std::chrono::milliseconds history_tick(std::chrono::milliseconds idle) {
  if (idle >= std::chrono::seconds(2)) return std::chrono::seconds(1);
  return std::max(idle / 2, std::chrono::milliseconds(100));
}

// The thread gets its own copy of the shared pointer, which keeps the context alive for as long as
// the loop runs.
void start_history_job(const std::shared_ptr<HistoryContext>& context, std::chrono::milliseconds tick) {
  context->job = std::thread(history_job, context, tick);
}

Result<std::optional<Version>> checkpoint_if_due(HistoryContext& context) {
  if (!context.alive->load()) return std::optional<Version>();
  std::optional<CheckpointReason> reason;
  {
    HistoryGuard guard(context);
    const DateTime now = context.clock->now_local();
    const std::uint64_t generation = context.write_counter->load();
    CheckpointClock& clock = context.checkpoints;
    // A moved counter means something was written since the last look. The time noted is that of
    // this look and not of the write, so a change can seem younger than it is by up to the time
    // between two looks.
    if (generation != clock.seen) {
      clock.seen = generation;
      clock.last_change = now;
      if (!clock.first_change) clock.first_change = now;
    }
    // Nothing to do when no change is marked pending and the counter stands where the last commit
    // left it.
    if (!clock.pending && generation == clock.committed) return std::optional<Version>();
    const auto zero = std::chrono::nanoseconds(0);
    if (clock.last_change) {
      const auto idle = since(now, *clock.last_change);
      // A negative span, after the clock was set back, is not due.
      if (idle >= zero && idle >= context.checkpoint_idle) reason = CheckpointReason::Idle;
    }
    // Catches steady writing that never leaves an idle gap. With an idle delay of 300 s and an
    // interval of 600 s, a write every 100 s keeps the idle test failing, and the checkpoint comes
    // once 600 s have passed since first_change.
    if (!reason && clock.first_change) {
      const auto waited = since(now, *clock.first_change);
      if (waited >= zero && waited >= context.checkpoint_interval) reason = CheckpointReason::Interval;
    }
  }
  if (!reason) return std::optional<Version>();
  // The lock was let go after the timers were read, so the history and the alive flag are tested
  // again before anything is made.
  HistoryGuard guard(context);
  if (context.history == nullptr || !context.alive->load()) return std::optional<Version>();
  return checkpoint(context, *reason);
}

void maintain_history_store(HistoryContext& context) {
  HistoryGuard guard(context);
  if (!context.alive->load() || context.history == nullptr) return;
  if (auto packed = pack_if_needed(*context.history); !packed.ok()) {
    log_line("history store not packed: " + packed.error().display());
  }
}

GitResult<LooseObjects> count_loose_objects(ProjectHistory& history) {
  LooseObjects out;
  const Path objects = history.git_dir / "objects";
  auto folders = history.fs->list_dir(objects);
  if (!folders.ok()) return git_error_text(folders.error().text);
  for (const FsEntry& folder : folders.value()) {
    // Loose objects lie in folders named by the first two hex digits of their id, with the other
    // 38 as the file name. This passes over "pack" and "info".
    if (!folder.is_dir || folder.name.size() != 2 || !is_hex(folder.name)) continue;
    auto files = history.fs->list_dir(objects / folder.name);
    if (!files.ok()) return git_error_text(files.error().text);
    for (const FsEntry& file : files.value()) {
      if (file.is_dir || file.name.size() != 38) continue;
      const std::string text = folder.name + file.name;
      git_oid id;
      if (!is_hex(file.name) || git_oid_fromstr(&id, text.c_str()) < 0) continue;
      out.objects.push_back(LooseObject{id, objects / folder.name / file.name});
      out.bytes += file.len;
    }
  }
  return out;
}

// Writes the pack first and removes loose files only afterwards, one by one, so that an object is
// not given up before the database has been asked for it.
GitStatus pack_loose_objects(ProjectHistory& history, const LooseObjects& loose) {
  if (loose.objects.empty()) return {};
  git_repository* repo = history.repo.get();
  {
    git_packbuilder* raw = nullptr;
    TRY(git_check(git_packbuilder_new(&raw, repo)));
    GitPackbuilder builder(raw);
    for (const LooseObject& object : loose.objects) TRY(git_check(git_packbuilder_insert(builder.get(), &object.id, nullptr)));
    const Path pack = history.git_dir / "objects" / "pack";
    TRY(git_check(git_packbuilder_write(builder.get(), pack.c_str(), 0, nullptr, nullptr)));
  }
  git_odb* odb_raw = nullptr;
  TRY(git_check(git_repository_odb(&odb_raw, repo)));
  GitOdb odb(odb_raw);
  // Makes the object database look at its folder again, so that it knows the pack just written.
  TRY(git_check(git_odb_refresh(odb.get())));
  std::size_t packed = 0;
  for (const LooseObject& object : loose.objects) {
    const Path aside = Path(object.path.string() + ".packed");
    // The loose file is moved aside before the database is asked, so it cannot be found under its
    // own name. If the object is not there without it, the file is moved back. A file that cannot
    // be moved is left as it is.
    if (!history.fs->rename(object.path, aside).ok()) continue;
    if (git_odb_exists(odb.get(), &object.id) != 0) {
      (void)history.fs->remove_file(aside);
      ++packed;
    } else if (auto back = history.fs->rename(aside, object.path); !back.ok()) {
      return git_error_text(back.error().text);
    }
  }
  log_line("history store packed (" + std::to_string(packed) + " objects)");
  return {};
}

// Either limit is enough: 33554432 bytes in a few objects, or 1000 small ones. 999 objects of
// 33554431 bytes together stay loose.
GitStatus pack_if_needed(ProjectHistory& history) {
  const LooseObjects loose = TRY(count_loose_objects(history));
  if (loose.bytes > kPackBytes || loose.objects.size() >= kPackObjects) return pack_loose_objects(history, loose);
  return {};
}

}  // namespace vorin

// Work over many documents of the generated book (2,000 documents of 500,000
// words; with VORIN_BENCH_LARGE=1 also ten times that), each against the peer a
// writer or a developer would reach for, in the same run, A B pairs, medians:
//
// - BM_ReplaceApply: `replace_apply` of a common word (whole words) against
//   `rg -l -w` + `sed -i` over those files + `git add -A && git commit` on a copy
//   (ratio_replace; goal at most 3). It also reports the resident size after
//   opening the book with its history (with the newest version read, as the history
//   job does first, and the binder tree rendered, as the open command answers it), after
//   the checkpoint made before the replace, after the replace and
//   after the restore (rss_*_mib, and the growth
//   over the size after opening in rss_after_replace_pct, rss_after_restore_pct;
//   goal at most 10 at the large size).
// - the whole-project `history_restore` undoing that replace, against
//   `git restore -SW --source=HEAD~1 . && git commit` (ratio_restore_all; goal 3),
//   and the same where one document differs
//   (BM_RestoreOneDocumentDiffers; ratio_restore_one; goal 2).
// - BM_ImportMarkdownFolder: `import_project` of a Markdown folder of the book
//   against a copy of the same files that fsyncs each one (ratio_import; goal 2).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>

#include "base/freed_memory.hpp"
#include "core/history/history_job.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"
#include "core/import/import_project.hpp"
#include "core/project/open_project.hpp"
#include "core/search/replace_operations.hpp"
#include "support/bare_write.hpp"
#include "support/history_book.hpp"
#include "support/project_generator.hpp"
#include "support/resident_size.hpp"

namespace {

namespace fs = std::filesystem;
using vorin::bench::median;

constexpr std::uint64_t kSeed = 20261219;

using vorin::bench::ms_of;

int shell(const std::string& line) { return std::system(line.c_str()); }
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
const std::string kGitUser = "git -c user.name=b -c user.email=b@b ";

using Book = vorin::bench::HistoryBook;

Book make_book(std::size_t documents) {
  return vorin::bench::make_history_book(fs::temp_directory_path() / ("vorin-many-files-bench-" + std::to_string(documents)),
                                         documents, kSeed);
}

vorin::OpenProjectPtr open_with_history(const Book& book) {
  return vorin::bench::open_with_history(book.ours.root, book.repos);
}

std::string newest_version(vorin::OpenProject& project) {
  auto made = vorin::history_checkpoint(*project.history, vorin::CheckpointReason::Manual);
  if (!made.ok()) std::abort();
  if (made.value()) return made.value()->id;
  auto listed = vorin::history_list(*project.history, std::nullopt);
  if (!listed.ok() || listed->empty()) std::abort();
  return listed->front().id;
}

std::string git_replace_line(const Book& book, const std::string& from, const std::string& to) {
  return "cd " + quoted(book.git) + " && rg -l -w " + from + " manuscript | xargs -d '\\n' sed -i 's/\\b" + from +
         "\\b/" + to + "/g' && git add -A && " + kGitUser + "commit -q -m replace";
}

std::string git_restore_line(const Book& book) {
  return "cd " + quoted(book.git) + " && git restore -SW --source=HEAD~1 . && " + kGitUser + "commit -q -m restore";
}

void append_line(const fs::path& file, int round) {
  std::ofstream out(file, std::ios::app);
  out << "A new line of round " << round << ".\n";
}

void BM_ReplaceApply(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Book book = make_book(documents);
  const double rss_start = static_cast<double>(vorin::bench::resident_bytes());
  // A book with a history, opened again as the window opens it: the history job
  // reads the newest version first, and the binder tree is shown.
  {
    auto first = open_with_history(book);
    (void)newest_version(*first);
  }
  // What that first opening freed goes back to the system: the measure starts from the opening below.
  vorin::return_freed_memory();
  const double rss_closed = static_cast<double>(vorin::bench::resident_bytes());
  auto project = open_with_history(book);
  vorin::warm_history_caches(*project->history);
  (void)vorin::project_snapshot(*project);
  const double rss_open = static_cast<double>(vorin::bench::resident_bytes());
  const double heap_open = static_cast<double>(vorin::bench::heap_in_use_bytes());
  double rss_checkpoint = 0, rss_replace = 0, rss_restore = 0;
  double heap_checkpoint = 0, heap_replace = 0, heap_restore = 0;
  std::vector<double> replace, git_replace, restore_all, git_restore_all;
  std::uint32_t replaced_docs = 0;
  vorin::SearchQuery query;
  query.whole_word = true;
  query.case_ = true;
  for (auto _ : state) {
    // The replace and the restore that undoes it.
    const std::string before = newest_version(*project);
    rss_checkpoint = std::max(rss_checkpoint, static_cast<double>(vorin::bench::resident_bytes()));
    heap_checkpoint = std::max(heap_checkpoint, static_cast<double>(vorin::bench::heap_in_use_bytes()));
    query.text = "lamp";
    replace.push_back(ms_of([&] {
      auto done = vorin::replace_apply(*project, query, "lantern", std::nullopt);
      if (!done.ok()) {
        state.SkipWithError("replace failed");
        return;
      }
      replaced_docs = static_cast<std::uint32_t>(done->changed.size());
    }));
    rss_replace = std::max(rss_replace, static_cast<double>(vorin::bench::resident_bytes()));
    heap_replace = std::max(heap_replace, static_cast<double>(vorin::bench::heap_in_use_bytes()));
    git_replace.push_back(ms_of([&] {
      if (shell(git_replace_line(book, "lamp", "lantern")) != 0) state.SkipWithError("git replace failed");
    }));
    restore_all.push_back(ms_of([&] {
      if (!vorin::history_restore(*project, std::nullopt, before).ok()) state.SkipWithError("restore failed");
    }));
    rss_restore = std::max(rss_restore, static_cast<double>(vorin::bench::resident_bytes()));
    heap_restore = std::max(heap_restore, static_cast<double>(vorin::bench::heap_in_use_bytes()));
    git_restore_all.push_back(ms_of([&] {
      if (shell(git_restore_line(book)) != 0) state.SkipWithError("git restore failed");
    }));
  }
  state.counters["documents_replaced"] = replaced_docs;
  state.counters["replace_ms"] = median(replace);
  state.counters["git_replace_ms"] = median(git_replace);
  state.counters["ratio_replace"] = median(replace) / median(git_replace);
  state.counters["restore_all_ms"] = median(restore_all);
  state.counters["git_restore_all_ms"] = median(git_restore_all);
  state.counters["ratio_restore_all"] = median(restore_all) / median(git_restore_all);
  constexpr double kMib = 1024.0 * 1024.0;
  state.counters["rss_start_mib"] = rss_start / kMib;
  state.counters["rss_first_closed_mib"] = rss_closed / kMib;
  state.counters["rss_open_mib"] = rss_open / kMib;
  state.counters["rss_checkpoint_mib"] = rss_checkpoint / kMib;
  state.counters["rss_replace_mib"] = rss_replace / kMib;
  state.counters["rss_restore_mib"] = rss_restore / kMib;
  state.counters["heap_open_mib"] = heap_open / kMib;
  state.counters["heap_checkpoint_mib"] = heap_checkpoint / kMib;
  state.counters["heap_replace_mib"] = heap_replace / kMib;
  state.counters["heap_restore_mib"] = heap_restore / kMib;
  state.counters["rss_after_replace_pct"] = (rss_replace - rss_open) / rss_open * 100;
  state.counters["rss_after_restore_pct"] = (rss_restore - rss_open) / rss_open * 100;
  project.reset();
  fs::remove_all(book.ours.root.parent_path());
}

void BM_RestoreOneDocumentDiffers(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Book book = make_book(documents);
  auto project = open_with_history(book);
  std::vector<double> restore_one, git_restore_one;
  int round = 0;
  for (auto _ : state) {
    // One document differs from the version restored.
    for (int i = 0; i < 3; ++i) {
      const std::string base = newest_version(*project);
      const std::string& changed = book.ours.documents[(documents / 3 + 17 * round) % documents];
      append_line(book.ours.root / changed, ++round);
      project->history->write_counter->fetch_add(1);
      (void)newest_version(*project);
      restore_one.push_back(ms_of([&] {
        if (!vorin::history_restore(*project, std::nullopt, base).ok()) state.SkipWithError("restore failed");
      }));
      append_line(book.git / changed, round);
      if (shell("cd " + quoted(book.git) + " && git add -A && " + kGitUser + "commit -q -m one") != 0) {
        state.SkipWithError("git commit failed");
      }
      git_restore_one.push_back(ms_of([&] {
        if (shell(git_restore_line(book)) != 0) state.SkipWithError("git restore failed");
      }));
    }
  }
  state.counters["restore_one_ms"] = median(restore_one);
  state.counters["git_restore_one_ms"] = median(git_restore_one);
  state.counters["ratio_restore_one"] = median(restore_one) / median(git_restore_one);
  project.reset();
  fs::remove_all(book.ours.root.parent_path());
}

// A copy of each file of `from` below `to`, each file flushed, then each folder.
void copy_flushing_each(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      std::abort();
    }
    ::close(fd);
  }
  for (const auto& entry : fs::recursive_directory_iterator(to)) {
    if (!entry.is_directory()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      (void)::fsync(fd);
      ::close(fd);
    }
  }
}

void BM_ImportMarkdownFolder(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  const fs::path base = fs::temp_directory_path() / ("vorin-import-bench-" + std::to_string(documents));
  fs::remove_all(base);
  const auto generated = vorin::bench::generate_project(base / "book", documents, documents * 250, 20, kSeed);
  const fs::path source = generated.root / "manuscript";
  std::vector<double> ours, copy;
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const fs::path dest = base / ("imported-" + std::to_string(++round));
      ours.push_back(ms_of([&] {
        auto imported = vorin::import_project(vorin::ImportKind::markdown, source.string(), dest.string(), "en", {});
        if (!imported.ok()) state.SkipWithError(("import failed: " + imported.error().message()).c_str());
      }));
      const fs::path copied = base / ("copied-" + std::to_string(round));
      copy.push_back(ms_of([&] { copy_flushing_each(source, copied); }));
      fs::remove_all(dest);
      fs::remove_all(copied);
    }
  }
  state.counters["import_ms"] = median(ours);
  state.counters["copy_fsync_ms"] = median(copy);
  state.counters["ratio_import"] = median(ours) / median(copy);
  fs::remove_all(base);
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(2000);
  if (const char* large = std::getenv("VORIN_BENCH_LARGE"); large && std::string(large) == "1") bench->Arg(20000);
}

}  // namespace

BENCHMARK(BM_ReplaceApply)->Apply(sizes)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreOneDocumentDiffers)->Apply(sizes)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportMarkdownFolder)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

// Binder changes on a book of 2,300 documents (570,000 words) and on one ten
// times its size, against the same file work done by hand in the same run: a
// move is a rename and two folder-file writes, a new document one new file and
// one folder-file write, a trash a rename, a document write and a folder-file
// write, each write atomic. The hand work acts on a file the project passes
// over, in the same folders, and is timed beside each change, one before the
// other by turns.
// Counters: median_ms and ratio_to_by_hand (median over median) for each change
// and size, and ratio_to_hand_in_a_row against the hand work done 21 times in a
// row before the changes; the memory case reports the resident size after the first move and
// after sixteen (rss_growth_pct). The tree's answer (the JSON text the command
// layer writes after a change, not part of the change) is reported beside them,
// against the hand move. BM_MoveAgainstShortSave sets a move against a save of a
// short scene of the same book, by turns (ratio_to_doc_write; goal at most 5).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>

#include "commands/ipc/ipc_reply.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "core/trash/trash_operations.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"
#include "support/resident_size.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBaseDocuments = 2300;
constexpr std::size_t kBaseWords = 570'000;
constexpr std::size_t kParts = 20;

using vorin::bench::median;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A generated book, open, with the ids the changes use.
struct Book {
  vorin::bench::GeneratedProject generated;
  vorin::OpenProjectPtr project;
  std::string part1, part2;  // folder ids
  std::string mover;         // a document moved back and forth
  std::string trashed;       // a document trashed and restored
};

std::string folder_id_at(vorin::OpenProject& project, const std::string& path) {
  auto guard = vorin::project_lock(project);
  for (const auto& [id, node] : guard->store.nodes) {
    if (node.path == path) return id;
  }
  std::abort();
}

Book& book(std::size_t documents) {
  // Kept open to the end of the process: closed by its exit, never by static destructors
  // that may run after those of the file layer.
  static auto* books = new std::map<std::size_t, std::unique_ptr<Book>>();
  auto& slot = (*books)[documents];
  if (slot) return *slot;
  slot = std::make_unique<Book>();
  Book& b = *slot;
  b.generated = vorin::bench::generate_project(fs::temp_directory_path() / ("vorin-binder-bench-" + std::to_string(documents)),
                                               documents, kBaseWords * documents / kBaseDocuments, kParts, 20240611);
  auto opened = vorin::project_open(b.generated.root);
  if (!opened.ok()) std::abort();
  b.project = std::move(opened).value();
  b.part1 = folder_id_at(*b.project, "manuscript/Part 01");
  b.part2 = folder_id_at(*b.project, "manuscript/Part 02");
  b.mover = folder_id_at(*b.project, b.generated.documents[0]);
  b.trashed = folder_id_at(*b.project, b.generated.documents[2]);
  std::ofstream(b.generated.root / "manuscript/Part 01/by-hand.txt") << "A file the binder passes over.\n";
  // The first change after opening reads what the opening could not yet trust.
  if (!vorin::node_move(*b.project, b.mover, b.part1, 0).ok()) std::abort();
  return b;
}

// The same file work done by hand on by-hand.txt, a file the project passes over, in
// the same folders. Each call does it once and answers the seconds it took; what puts
// things back is not timed. A folder file is written again as it stands (read just
// before), so the project's files say what they said.
class HandWork {
 public:
  explicit HandWork(Book& b)
      : root_(b.generated.root),
        part1_(root_ / "manuscript/Part 01"),
        part2_(root_ / "manuscript/Part 02"),
        doc_text_(read_text(root_ / b.generated.documents[4])),
        in_part1_(fs::exists(part1_ / "by-hand.txt")) {}

  // A rename to the other part and both folder files written.
  double move() {
    const std::string order1 = read_text(part1_ / "_folder.yaml");
    const std::string order2 = read_text(part2_ / "_folder.yaml");
    const fs::path from = (in_part1_ ? part1_ : part2_) / "by-hand.txt";
    const fs::path to = (in_part1_ ? part2_ : part1_) / "by-hand.txt";
    const auto start = Clock::now();
    if (!disk_.rename(from, to) || !disk_.write_atomic(part1_ / "_folder.yaml", order1).ok() ||
        !disk_.write_atomic(part2_ / "_folder.yaml", order2).ok()) {
      std::abort();
    }
    const double took = seconds_since(start);
    in_part1_ = !in_part1_;
    return took;
  }

  // A new file and the folder file written.
  double create() {
    const std::string order1 = read_text(part1_ / "_folder.yaml");
    const fs::path made = part1_ / ("by-hand-" + std::to_string(++made_) + ".txt");
    const auto start = Clock::now();
    if (!disk_.write_atomic(made, doc_text_).ok() || !disk_.write_atomic(part1_ / "_folder.yaml", order1).ok()) {
      std::abort();
    }
    const double took = seconds_since(start);
    fs::remove(made);
    return took;
  }

  // A rename into the trash, the file written there and the folder file written.
  double trash() {
    const std::string order1 = read_text(part1_ / "_folder.yaml");
    const fs::path here = (in_part1_ ? part1_ : part2_) / "by-hand.txt";
    const fs::path in_trash = root_ / "trash/by-hand.txt";
    const auto start = Clock::now();
    if (!disk_.rename(here, in_trash) || !disk_.write_atomic(in_trash, doc_text_).ok() ||
        !disk_.write_atomic(part1_ / "_folder.yaml", order1).ok()) {
      std::abort();
    }
    const double took = seconds_since(start);
    if (!disk_.rename(in_trash, here)) std::abort();
    return took;
  }

  // The file written again.
  double retitle() {
    const fs::path here = (in_part1_ ? part1_ : part2_) / "by-hand.txt";
    const auto start = Clock::now();
    if (!disk_.write_atomic(here, doc_text_).ok()) std::abort();
    return seconds_since(start);
  }

 private:
  vorin::DiskFs disk_;
  fs::path root_, part1_, part2_;
  std::string doc_text_;
  bool in_part1_;  // where by-hand.txt is
  int made_ = 0;
};

// `in_a_row`: the hand work done 21 times in a row before the changes, with the
// caches it warms for itself; reported beside the ratio as the stricter baseline.
void report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& hand,
            const std::vector<double>& in_a_row) {
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["by_hand_ms"] = median(hand) * 1e3;
  state.counters["ratio_to_by_hand"] = median(times) / median(hand);
  state.counters["by_hand_in_a_row_ms"] = median(in_a_row) * 1e3;
  state.counters["ratio_to_hand_in_a_row"] = median(times) / median(in_a_row);
}

template <class Hand>
std::vector<double> hand_in_a_row(Hand hand) {
  std::vector<double> times;
  for (int round = 0; round < 21; ++round) times.push_back(hand());
  return times;
}

// Times `change(round)` once per iteration, and the hand work `hand()` beside it, one
// before the other by turns, so that both meet the disk as it is at the time;
// `undo(round)` runs untimed after the change.
template <class Hand, class Change, class Undo>
void time_changes(benchmark::State& state, Hand hand, Change change, Undo undo) {
  const std::vector<double> in_a_row = hand_in_a_row(hand);
  std::vector<double> times, hand_times;
  int round = 0;
  for (auto _ : state) {
    ++round;
    if (round % 2 == 0) hand_times.push_back(hand());
    const auto start = Clock::now();
    const bool done = change(round);
    times.push_back(seconds_since(start));
    state.PauseTiming();
    const bool undone = undo(round);
    if (round % 2 == 1) hand_times.push_back(hand());
    state.ResumeTiming();
    if (!done || !undone) {
      state.SkipWithError("the change failed");
      return;
    }
  }
  report(state, times, hand_times, in_a_row);
}

bool nothing_to_undo(int) { return true; }

void BM_Move(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  HandWork hand(b);
  time_changes(state, [&] { return hand.move(); },
               [&](int round) { return vorin::node_move(*b.project, b.mover, round % 2 ? b.part2 : b.part1, 0).ok(); },
               nothing_to_undo);
}

void BM_Create(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  HandWork hand(b);
  time_changes(state, [&] { return hand.create(); },
               [&](int round) {
                 vorin::NewNode request;
                 request.parent = b.part1;
                 request.title = "A new scene " + std::to_string(round);
                 return vorin::create_binder_node(*b.project, request).ok();
               },
               nothing_to_undo);
}

void BM_Trash(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  HandWork hand(b);
  time_changes(state, [&] { return hand.trash(); }, [&](int) { return vorin::node_trash(*b.project, b.trashed).ok(); },
               [&](int) { return vorin::node_restore(*b.project, b.trashed).ok(); });
}

// A new title (the file keeps its name).
void BM_Rename(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  HandWork hand(b);
  time_changes(state, [&] { return hand.retitle(); },
               [&](int round) { return vorin::node_rename(*b.project, b.trashed, "Retitled " + std::to_string(round)).ok(); },
               nothing_to_undo);
}

// A move against a save of a short scene in the same book, one before the other by
// turns: a move writes two folder files and renames one, a save writes one file.
// Counters: move_ms, doc_write_ms and ratio_to_doc_write (median over median).
void BM_MoveAgainstShortSave(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  const std::string scene = b.trashed;
  auto read = vorin::doc_read(*b.project, scene);
  if (!read.ok()) {
    state.SkipWithError("the scene could not be read");
    return;
  }
  std::string base = read->hash;
  const std::string bodies[2] = {"A short scene, first take.\n", "A short scene, second take.\n"};
  std::vector<double> moves, saves;
  int round = 0;
  const auto save = [&] {
    const auto start = Clock::now();
    auto written = vorin::doc_write(*b.project, scene, bodies[round % 2], base);
    saves.push_back(seconds_since(start));
    if (!written.ok() || !std::holds_alternative<vorin::WriteWritten>(written.value())) return false;
    base = std::get<vorin::WriteWritten>(written.value()).hash;
    return true;
  };
  for (auto _ : state) {
    ++round;
    bool done = round % 2 == 0 ? save() : true;
    const auto start = Clock::now();
    done = vorin::node_move(*b.project, b.mover, round % 2 ? b.part2 : b.part1, 0).ok() && done;
    moves.push_back(seconds_since(start));
    if (round % 2 == 1) done = save() && done;
    if (!done) {
      state.SkipWithError("the move or the save failed");
      return;
    }
  }
  state.counters["move_ms"] = median(moves) * 1e3;
  state.counters["doc_write_ms"] = median(saves) * 1e3;
  state.counters["ratio_to_doc_write"] = median(moves) / median(saves);
}

// The reply text of the tree a move answers.
void BM_TreeAnswer(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  HandWork hand(b);
  const vorin::BinderTree tree = vorin::binder_tree(*b.project);
  const std::vector<double> in_a_row = hand_in_a_row([&] { return hand.move(); });
  std::vector<double> times, hand_times;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string text = vorin::ipc_reply_body(tree);
    times.push_back(seconds_since(start));
    bytes = text.size();
    state.PauseTiming();
    hand_times.push_back(hand.move());
    state.ResumeTiming();
  }
  report(state, times, hand_times, in_a_row);
  state.counters["reply_kib"] = static_cast<double>(bytes) / 1024;
}

using vorin::bench::resident_bytes;

// Sixteen moves: the resident size after the last against the size after the first.
void BM_MoveMemory(benchmark::State& state) {
  Book& b = book(static_cast<std::size_t>(state.range(0)));
  double first = 0, last = 0;
  for (auto _ : state) {
    for (int round = 1; round <= 16; ++round) {
      if (!vorin::node_move(*b.project, b.mover, round % 2 ? b.part2 : b.part1, 0).ok()) {
        state.SkipWithError("move failed");
        return;
      }
      if (round == 1) first = static_cast<double>(resident_bytes());
    }
    last = static_cast<double>(resident_bytes());
  }
  state.counters["rss_first_mib"] = first / (1024 * 1024);
  state.counters["rss_sixteenth_mib"] = last / (1024 * 1024);
  state.counters["rss_growth_pct"] = (last - first) / first * 100;
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(kBaseDocuments)->Arg(kBaseDocuments * 10)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Move)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_MoveAgainstShortSave)->Apply(sizes)->Iterations(300);
BENCHMARK(BM_Create)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_Trash)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_Rename)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_TreeAnswer)->Apply(sizes)->Iterations(30);
BENCHMARK(BM_MoveMemory)->Arg(kBaseDocuments * 10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

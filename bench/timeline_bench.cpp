// Story dates and the timeline.
//
// The date reader: 100,000 lines of dates as writers type them ("5 March
// 1850", "March 5, 1850", "1850-03-05 14:30"), each read in the Gregorian
// calendar and written in the stored form, against GNU `date -f FILE +%F`
// over the same file, spawned in this run (goal: at most half its time).
//
// The snapshot: `timeline_snapshot` of a book of 2,000 dated scenes, 1,000
// events of `timeline.yaml` and a character with a life, against the binder
// tree of the same book rendered whole (the store keeps its last rendering and
// answers it again while nothing changed, so the baseline renders into a fresh
// cache each time, as the first tree after opening is made).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/binder/node_store.hpp"
#include "core/calendars/calendar.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_state.hpp"
#include "core/timeline/timeline_snapshot.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"
#include "support/spawn_run.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& bench_folder() {
  static const fs::path folder = [] {
    const fs::path parent = fs::temp_directory_path() / "vorin-timeline-bench";
    fs::remove_all(parent);
    fs::create_directories(parent);
    return parent;
  }();
  return folder;
}

const fs::path& dates_file() {
  static const fs::path path = [] {
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    std::ostringstream text;
    for (int i = 0; i < 100000; ++i) {
      const int year = 1700 + i % 400;
      const int month = 1 + i % 12;
      const int day = 1 + i % 28;
      switch (i % 3) {
        case 0: text << day << ' ' << months[month - 1] << ' ' << year << '\n'; break;
        case 1: text << months[month - 1] << ' ' << day << ", " << year << '\n'; break;
        default: {
          char line[32];
          std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d\n", year, month, day, i % 24, i % 60);
          text << line;
        }
      }
    }
    const fs::path file = bench_folder() / "dates.txt";
    std::ofstream(file) << text.str();
    return file;
  }();
  return path;
}

void BM_GnuDate(benchmark::State& state) {
  vorin::bench::run_spawned(state, {"date", "-f", dates_file().string(), "+%F"});
}

void BM_StoryDateReader(benchmark::State& state) {
  const vorin::Calendar calendar = vorin::read_calendar_config(vorin::CalendarConfig{}, vorin::LabelLang::english).value();
  const fs::path& file = dates_file();
  for (auto _ : state) {
    std::ifstream in(file);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
      auto instant = vorin::parse_when_text(calendar, line);
      if (!instant) {
        state.SkipWithError(("a date did not read: " + line).c_str());
        return;
      }
      out += vorin::format_stored_when(*instant);
      out += '\n';
    }
    benchmark::DoNotOptimize(out);
  }
}

vorin::OpenProject& book() {
  static vorin::OpenProjectPtr project = [] {
    const fs::path root = vorin::bench::generate_project(bench_folder(), 2000, 200000, 20, 7).root;
    fs::create_directories(root / "codex/characters");
    std::ofstream(root / "codex/characters/anna.md")
        << "---\nid: anna\ntitle: Anna\nmeta:\n  born: 1820-05-01\n  died: 1890\n---\nThe keeper.\n";
    std::ostringstream events;
    events << "events:\n";
    for (int i = 0; i < 1000; ++i)
      events << "  - id: ev" << i << "\n    title: Storm " << i << "\n    when: " << 1800 + i % 100 << "-0"
             << 1 + i % 9 << "-1" << i % 10 << "\n    participants: [Anna, Tom]\n";
    std::ofstream(root / "timeline.yaml") << events.str();
    auto opened = vorin::project_open(root);
    if (!opened.ok()) std::abort();
    return std::move(opened).value();
  }();
  return *project;
}

void BM_BinderTree(benchmark::State& state) {
  vorin::OpenProject& project = book();
  for (auto _ : state) {
    vorin::ProjectGuard guard = vorin::project_lock(project);
    const vorin::BinderNode tree = vorin::store_binder_node(guard->store, guard->store.root_id, std::nullopt);
    if (tree.children.size() != 20) {
      state.SkipWithError("the tree does not hold the book's parts");
      break;
    }
    benchmark::DoNotOptimize(tree);
  }
}

void BM_TimelineSnapshot(benchmark::State& state) {
  vorin::OpenProject& project = book();
  for (auto _ : state) {
    vorin::ProjectGuard guard = vorin::project_lock(project);
    auto snapshot = vorin::build_timeline_snapshot(*guard);
    if (!snapshot || snapshot->counts.scenes != 2000 || snapshot->counts.events != 1000) {
      state.SkipWithError("the snapshot does not hold the book");
      break;
    }
    benchmark::DoNotOptimize(snapshot);
  }
}

BENCHMARK(BM_GnuDate)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoryDateReader)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BinderTree)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TimelineSnapshot)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter({{"BM_GnuDate", "BM_StoryDateReader", "to GNU date -f", "at most 0.5"},
                                   {"BM_BinderTree", "BM_TimelineSnapshot", "to the binder tree", "reported"}}));
}

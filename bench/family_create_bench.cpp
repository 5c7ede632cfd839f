// Making a family of 30 relatives around a new person (31 character entries
// with their links) in open projects of 200 and of 2,000 documents, against 31
// bare atomic writes of the same entry files in the same run: the plan's cost
// is its files, with one look at the tree and one index refresh for all of them.
// Counters: median_ms, ratio_to_bare_writes (median over the bare writes' median).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>

#include "core/codex/codex_refresh.hpp"
#include "core/families/family_operations.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_rescan.hpp"
#include "support/bare_write.hpp"
#include "support/project_generator.hpp"

namespace {

namespace fs = std::filesystem;
using vorin::bench::median;

constexpr std::uint64_t kSeed = 20241218;

vorin::GeneratedName english(const std::string& given, vorin::NameGender gender) {
  vorin::GeneratedName name;
  name.display = given + " Vale";
  name.culture = "en";
  name.gender = gender;
  name.parts.push_back({vorin::NamePartKind::Given, given, std::nullopt, "en"});
  name.parts.push_back({vorin::NamePartKind::Family, "Vale", std::nullopt, "en"});
  return name;
}

// The person, both parents, a spouse, four grandparents, ten siblings and thirteen children.
vorin::FamilyPlan thirty_relatives() {
  using vorin::FamilyRole;
  using vorin::NameGender;
  vorin::FamilyPlan plan;
  plan.person.name = english("Ann", NameGender::Female);
  auto add = [&](FamilyRole role, const std::string& given, NameGender gender,
                 std::optional<vorin::FamilySide> side = std::nullopt) {
    plan.members.push_back({role, side, english(given, gender)});
  };
  add(FamilyRole::Father, "Bram", NameGender::Male);
  add(FamilyRole::Mother, "Cora", NameGender::Female);
  add(FamilyRole::Spouse, "Dale", NameGender::Male);
  add(FamilyRole::Grandparent, "Emil", NameGender::Male, vorin::FamilySide::Paternal);
  add(FamilyRole::Grandparent, "Fern", NameGender::Female, vorin::FamilySide::Paternal);
  add(FamilyRole::Grandparent, "Gus", NameGender::Male, vorin::FamilySide::Maternal);
  add(FamilyRole::Grandparent, "Hana", NameGender::Female, vorin::FamilySide::Maternal);
  for (int i = 0; i < 10; ++i) add(FamilyRole::Sibling, "Sib" + std::to_string(i), NameGender::Either);
  for (int i = 0; i < 13; ++i) add(FamilyRole::Child, "Kid" + std::to_string(i), NameGender::Either);
  return plan;
}

struct Fixture {
  vorin::OpenProjectPtr project;
  fs::path root;
};

Fixture& fixture(std::size_t documents) {
  static std::map<std::size_t, Fixture> made;
  auto [it, fresh] = made.try_emplace(documents);
  if (!fresh) return it->second;
  const auto folder = fs::temp_directory_path() / ("vorin-family-bench-" + std::to_string(documents));
  auto generated = vorin::bench::generate_project(folder, documents, documents * 250, 20, kSeed);
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  Fixture& f = it->second;
  f.project = std::move(opened).value();
  f.root = generated.root;
  // The characters folder and the templates folder exist, as in a project under way.
  vorin::FamilyPlan first = thirty_relatives();
  first.members.resize(1);
  first.person.name = english("Zed", vorin::NameGender::Male);
  if (!vorin::family_create(*f.project, first).ok()) std::abort();
  return f;
}

// The files the plan made, read; then removed, and the project looks again.
std::vector<std::pair<fs::path, std::string>> take_back(Fixture& f, const std::vector<std::string>& ids) {
  std::vector<std::pair<fs::path, std::string>> files;
  auto state = vorin::project_lock(*f.project);
  for (const std::string& id : ids) {
    auto node = vorin::store_find_node(state->store, id);
    if (!node.ok()) std::abort();
    const fs::path path = f.root / node.value()->path;
    std::ifstream in(path, std::ios::binary);
    files.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    fs::remove(path);
  }
  (void)vorin::project_rescan(*state);
  vorin::refresh_codex_index(*state, false);
  (void)vorin::take_project_events(*state);
  // The removals reach the disk here, so neither timed side pays for this untimed step.
  ::sync();
  return files;
}

void BM_FamilyCreate(benchmark::State& state) {
  Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  const vorin::FamilyPlan plan = thirty_relatives();
  const fs::path baseline = f.root.parent_path() / "bench-baseline";
  fs::create_directories(baseline);
  std::vector<double> times, bare;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto created = vorin::family_create(*f.project, plan);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!created.ok() || created.value().ids.size() != 31) {
      state.SkipWithError("the family was not made");
      return;
    }
    state.PauseTiming();
    const auto files = take_back(f, created.value().ids);
    state.ResumeTiming();
    double seconds = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
      seconds += vorin::bench::time_bare_write(baseline / (std::to_string(i) + ".md"), files[i].second);
    bare.push_back(seconds);
  }
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_bare_writes"] = median(times) / median(bare);
}
BENCHMARK(BM_FamilyCreate)->Arg(200)->Arg(2000)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

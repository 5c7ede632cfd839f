// Importing a generated Scrivener 3 project of 2,000 binder items (chapters of
// scenes, about 250 words each) into a new project: the absolute median time of
// one import, and its ratio to reading every file of the source once in the
// same run (the least any import must do).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/disk_fs.hpp"
#include "core/import/import_into_project.hpp"
#include "support/manuscript_generator.hpp"
#include "support/ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kChapters = 40;
// The import check below multiplies these two constants, so changing either keeps it in step.
constexpr int kScenesPerChapter = 49;  // 40 chapters, 1,960 scenes and the draft folder: 2,001 items

// Makes the missing parent folders first. The stream is a temporary, so the file is flushed and
// closed when the statement ends.
void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

const fs::path& source_project() {
  // Generated once and shared by both benchmarks, so the import and the plain reading work on the
  // same files.
  static const fs::path project = [] {
    const fs::path root = fs::temp_directory_path() / "vorin-scrivener-bench" / "Novel.scriv";
    // Clears the whole benchmark folder, including an "Imported" project left by an earlier run.
    fs::remove_all(root.parent_path());
    // One text of 250 words serves all the scenes; only their titles and UUIDs differ.
    const std::string prose = vorin::bench::generate_manuscript(7, 250);
    std::string scene_rtf = "{\\rtf1\\ansi\\ansicpg1252 ";
    for (char c : prose) {
      // Line ends become paragraphs, RTF's own characters are escaped and non-ASCII bytes are
      // dropped, so the scene needs no Unicode escapes.
      if (c == '\n') scene_rtf += "\\par\n";
      else if (c == '\\' || c == '{' || c == '}') scene_rtf += std::string("\\") + c;
      else if (static_cast<unsigned char>(c) < 0x80) scene_rtf += c;
    }
    scene_rtf += "}";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject><Binder>"
                      "<BinderItem UUID=\"DRAFT\" Type=\"DraftFolder\"><Title>Draft</Title><Children>";
    for (int chapter = 0; chapter < kChapters; ++chapter) {
      xml += "<BinderItem UUID=\"C" + std::to_string(chapter) + "\" Type=\"Folder\"><Title>Chapter " +
             std::to_string(chapter + 1) + "</Title><Children>";
      for (int scene = 0; scene < kScenesPerChapter; ++scene) {
        // The UUID ties the binder item to its folder under Files/Data: chapter 3, scene 12 (both
        // from 0) is "S3-12", titled "Scene 13".
        const std::string uuid = "S" + std::to_string(chapter) + "-" + std::to_string(scene);
        xml += "<BinderItem UUID=\"" + uuid + "\" Type=\"Text\"><Title>Scene " + std::to_string(scene + 1) +
               "</Title></BinderItem>";
        // Two files for each scene: 3,920 for the 1,960 scenes, and the .scrivx makes 3,921. The
        // chapters and the draft folder exist only in the XML.
        write(root / "Files/Data" / uuid / "content.rtf", scene_rtf);
        write(root / "Files/Data" / uuid / "synopsis.txt", "What happens.");
      }
      xml += "</Children></BinderItem>";
    }
    xml += "</Children></BinderItem></Binder></ScrivenerProject>";
    write(root / "Novel.scrivx", xml);
    return root;
  }();
  return project;
}

void BM_ReadEverySourceFile(benchmark::State& state) {
  const auto disk = vorin::make_disk_fs();
  for (auto _ : state) {
    std::size_t bytes = 0;
    // The walk also yields folders, so only regular files are read; summing their sizes gives the
    // loop a result that cannot be optimised away.
    for (const auto& entry : fs::recursive_directory_iterator(source_project())) {
      if (entry.is_regular_file()) bytes += disk->read(entry.path()).value().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadEverySourceFile)->UseRealTime()->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_ImportScrivener2000Items(benchmark::State& state) {
  // Beside the .scriv folder and not inside it, so the reading benchmark's walk does not meet
  // imported files.
  const fs::path dest = source_project().parent_path() / "Imported";
  for (auto _ : state) {
    // Done before the clock starts: each import begins without a destination folder, and the
    // removal is not timed.
    fs::remove_all(dest);
    const auto start = std::chrono::steady_clock::now();
    auto report = vorin::import_into_new_project(vorin::make_disk_fs(), vorin::ImportKind::scrivener,
                                                 source_project().string(), dest.string(), "en", nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only the scenes count as documents here, 40 * 49 = 1,960. A failed or incomplete import
    // stops the program instead of passing for a fast one.
    if (!report.ok() || report->docs != kChapters * kScenesPerChapter) std::abort();
    state.SetIterationTime(seconds);
  }
  fs::remove_all(dest);
}
// Five repetitions of one import each, from which the median is taken.
BENCHMARK(BM_ImportScrivener2000Items)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_ReadEverySourceFile", "BM_ImportScrivener2000Items",
                                  "import / reading the source", "reported as the absolute median"));
}

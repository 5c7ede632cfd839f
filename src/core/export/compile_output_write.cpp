/*
 * Builds the book, embeds its pictures, has the dispatcher make the output bytes, checks where
 * each extra file would land and then writes. Extra files go before the main one, so the main file
 * is replaced only when what stands beside it is in place. A record of the files written and
 * folders created is filled along the way and lets a failure halfway be undone. Progress runs from
 * reading through writing to done, and a run that fails sends no done.
 */
#include "core/export/compile_output_write.hpp"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "core/export/build_book.hpp"
#include "core/export/compile_path_check.hpp"
#include "core/export/compile_plan.hpp"
#include "core/export/embed_pictures.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The least time between two reading events in the middle of a run; the check is in the callback
// given to build_book.
constexpr auto kReadingEventGap = std::chrono::milliseconds(50);

// Saturates instead of wrapping: 4294967296 becomes 4294967295, where a bare cast would give 0.
std::uint32_t clamp_u32(std::uint64_t value) {
  return value > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(value);
}

// What a failed write leaves to take back.
struct Written {
  // The main output is not listed: it is the last write, so nothing after it can fail and call for
  // its removal.
  std::vector<fs::path> files;    // in the order written
  std::vector<fs::path> folders;  // in the order created, outermost first
};

// Files go first, then folders from the innermost out, so each folder has lost what this run put
// into it before its own turn. Results are dropped so that the caller still answers the error that
// started the roll back.
void roll_back(ProjectFs& disk, const Written& written) {
  for (const fs::path& file : written.files) (void)disk.remove_file(file);
  for (auto it = written.folders.rbegin(); it != written.folders.rend(); ++it) (void)disk.remove_dir(*it);
}

// Creates the folder when it is missing, remembering each level it made.
Status ensure_folder(ProjectFs& disk, const fs::path& folder, Written& written) {
  // Collected from the inside out: for /a/b/c with only /a on disk this holds /a/b/c, then /a/b.
  // The reversed insert below records them as /a/b, /a/b/c, the order roll_back relies on.
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && at != at.root_path(); at = at.parent_path()) {
    auto found = disk.stat(at);
    if (!found) return AppError::io(at.string(), found.error());
    if (found->has_value()) break;
    missing.push_back(at);
  }
  if (missing.empty()) return {};
  if (auto made = disk.create_dir_all(folder); !made) return AppError::io(folder.string(), made.error());
  written.folders.insert(written.folders.end(), missing.rbegin(), missing.rend());
  return {};
}

Status write_all(ProjectFs& disk, const WriterOutput& out, const fs::path& output, Written& written) {
  const fs::path folder = output.parent_path();
  for (const auto& [relative, bytes] : out.extra_files) {
    const fs::path target = folder / relative;
    TRY(ensure_folder(disk, target.parent_path(), written));
    TRY(compile_file_replace(disk, target, bytes));
    // Listed only after the replace succeeded, so a target that was never replaced is not removed
    // by roll_back.
    written.files.push_back(target);
  }
  TRY(compile_file_replace(disk, output, out.main));
  return {};
}

}  // namespace

Status compile_files_write(ProjectFs& disk, const WriterOutput& out, const fs::path& output) {
  Written written;
  Status status = write_all(disk, out, output, written);
  if (!status.ok()) roll_back(disk, written);
  return status;
}

Status compile_file_replace(ProjectFs& disk, const fs::path& target, std::string_view bytes) {
  const fs::path tmp = tmp_path_for(target);
  if (auto written = disk.write_new(tmp, bytes); !written) return AppError::io(tmp.string(), written.error());
  // On failure the temporary file is removed before answering. Only a busy target gets the fixed
  // text; other errors pass on unchanged.
  if (auto renamed = disk.rename_retrying(tmp, target); !renamed.ok()) {
    (void)disk.remove_file(tmp);
    if (renamed.error().kind() == ErrorKind::Busy)
      return AppError::io(target.string(), OsError::custom(std::string(kCompileFileHeld)));
    return renamed;
  }
  disk.remove_stale_temps(target);
  (void)disk.sync_dir(target.has_parent_path() ? target.parent_path() : fs::path("/"));
  return {};
}

Result<CompileResult> compile_output_write(const CompileInput& input, const CompilePreset& preset,
                                           const fs::path& output, ProjectFs& disk, std::uint32_t job,
                                           const CompileProgressReporter& report, const PdfWriter& pdf) {
  const auto started = Clock::now();
  const std::uint32_t docs = clamp_u32(compile_plan_doc_ids(input.plan).size());
  // Answered before any progress event is sent and before anything is written.
  if (docs == 0) return AppError::invalid("nothing to compile");

  const auto send = [&](JobStage stage, std::uint32_t done) {
    if (report) report(CompileProgress{job, stage, done, docs});
  };
  std::optional<Clock::time_point> last_reading;
  Book book = build_book(input, preset.front_matter, [&](std::uint32_t done, std::uint32_t total) {
    const auto now = Clock::now();
    // Zero, the final count and the first call pass whatever the time. Of middle counts arriving
    // at 0, 20 and 60 ms, the one at 20 is dropped and the one at 60 is sent, as the gap is
    // measured from the last event sent.
    if (done != 0 && done != total && last_reading && now - *last_reading < kReadingEventGap) return;
    last_reading = now;
    send(JobStage::reading, done);
  });
  // The pictures are read from the project through the file layer, on the
  // disk the caller gave (not owned here).
  embed_pictures(book, project_files_new(std::shared_ptr<ProjectFs>(&disk, [](ProjectFs*) {}), input.root),
                 preset.format);
  send(JobStage::writing, docs);

  const std::string time_stamp = format_rfc3339(now_utc(), Fraction::None, true);
  std::string stem = lossy_utf8(output.stem().string());
  if (stem.empty()) stem = "book";
  WriterOutput out = TRY(export_dispatch(book, preset, time_stamp, stem, pdf));
  // The files beside the main one (a picture folder) may meet a link into the project.
  for (const auto& extra : out.extra_files) TRY(compile_target_check(input.root, output.parent_path() / extra.first));

  // Every extra target has passed its check by now, so a refusal ends the run before the first
  // file is written.
  TRY(compile_files_write(disk, out, output));
  send(JobStage::done, docs);

  CompileResult result;
  result.path = lossy_utf8(output.string());
  result.format = preset.format;
  result.bytes = clamp_u32(out.main.size());
  result.docs = docs;
  result.excluded = input.excluded;
  result.pages = out.pages;
  result.warnings = std::move(out.warnings);
  result.files = clamp_u32(out.extra_files.size() + 1);
  // The clock is read here, after the write, so the time covers building, pictures and writing.
  result.ms = clamp_u32(
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count()));
  return result;
}

}  // namespace vorin

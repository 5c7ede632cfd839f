#pragma once
// The unlocked phase of a compile: builds the book from the compile input,
// has the format's writer make the files, writes them beside the output path
// through temporary files (removing what it wrote when a later write fails)
// and reports its progress.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/result.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/export/compile_input.hpp"
#include "core/export/export_dispatch.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

// Sends one "vorin://compile-progress" event per call.
using CompileProgressReporter = std::function<void(const CompileProgress&)>;

// The text of the error answered when the output file stays busy.
inline constexpr std::string_view kCompileFileHeld = "the file is held by another program";

// `disk` reaches absolute paths (the disk implementation of the file layer).
Result<CompileResult> compile_output_write(const CompileInput& input, const CompilePreset& preset,
                                           const std::filesystem::path& output, ProjectFs& disk,
                                           std::uint32_t job, const CompileProgressReporter& report,
                                           const PdfWriter& pdf = {});

// Writes the extra files (making missing folders), then the main file at
// `output`; when a write fails, removes the files and folders it made.
Status compile_files_write(ProjectFs& disk, const WriterOutput& out, const std::filesystem::path& output);

// Writes the bytes beside the target and renames them over it; a target still
// busy after the retries is an i/o error at the target, kCompileFileHeld.
Status compile_file_replace(ProjectFs& disk, const std::filesystem::path& target, std::string_view bytes);

}  // namespace vorin

#pragma once
// The one place that picks the writer of a compile's format and hands it the book.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"

namespace vorin {

// What a writer made: the main file, files to put beside it (path relative to the
// main file's folder, "/" separated, and bytes), warnings and a page count.
struct WriterOutput {
  std::string main;
  std::vector<std::pair<std::string, std::string>> extra_files;
  std::vector<CompileWarning> warnings;
  std::optional<std::uint32_t> pages;
};

// The PDF writer, handed in by the caller that holds the typesetting layer and
// the program's font store; its output's main file, page count and warnings.
using PdfWriter = std::function<Result<WriterOutput>(const Book&, const CompilePreset&)>;

// `time_stamp` is the moment of the compile as "%Y-%m-%dT%H:%M:%SZ"; `stem` the
// output file's name without its extension.
// Without a PDF writer a PDF compile is `not_implemented`.
Result<WriterOutput> export_dispatch(const Book& book, const CompilePreset& preset, std::string_view time_stamp,
                                     std::string_view stem, const PdfWriter& pdf = {});

}  // namespace vorin

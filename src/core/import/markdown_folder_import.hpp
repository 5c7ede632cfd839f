#pragma once
// Reading a folder of Markdown files into an imported tree: folders that hold
// Markdown become binder folders, Markdown files documents with their front
// matter, and pictures the documents show are collected for "_assets/".
// Only reads; every problem but an unlistable folder is an import issue.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/import/import_progress.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

inline constexpr std::uint64_t kMaxImportedMarkdownBytes = 10'485'760;
inline constexpr std::uint64_t kMaxImportedPictureBytes = 52'428'800;

Result<ImportedTree> read_markdown_folder(ProjectFs& fs, const Path& source, const ImportProgressFn& progress);

// The front matter of a Markdown text that begins with "---\n": the YAML
// between the fences and where the body starts; none without a closing
// "---" or "..." line.
struct FrontMatterFences {
  std::string_view yaml;
  std::size_t body_start = 0;
};
std::optional<FrontMatterFences> split_import_front_matter(std::string_view text);

// The file's text as UTF-8, with the encoding issue's detail when it was not
// UTF-8 ("UTF-16" or "Windows-1252").
struct DecodedMarkdown {
  std::string text;
  std::optional<std::string> encoding;
};
DecodedMarkdown decode_markdown_bytes(std::string_view bytes);

// The part after the last "." lower-cased; empty without a dot.
std::string lower_extension(std::string_view name);
bool is_markdown_name(std::string_view name);
bool is_picture_name(std::string_view name);

}  // namespace vorin

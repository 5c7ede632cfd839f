#pragma once
// What the locked phase of a compile copies out of the open project for the
// unlocked phase: the plan of the book and the texts it needs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/export/compile_records.hpp"

namespace vorin {

struct PlannedChapter {
  std::optional<std::string> title;
  std::vector<std::string> doc_ids;
  bool operator==(const PlannedChapter&) const = default;
};

// A part (`part_title` set, one or more chapters) or one chapter outside any part.
struct PlannedDivision {
  std::optional<std::string> part_title;
  std::vector<PlannedChapter> chapters;
  bool operator==(const PlannedDivision&) const = default;
};

struct CompileInput {
  std::string project_id;
  std::string title;
  std::string lang;
  std::vector<PlannedDivision> plan;
  uint32_t excluded = 0;
  std::map<std::string, std::string> texts;  // document id -> body
  std::map<std::string, std::string> paths;  // document id -> project-relative path
  std::filesystem::path root;
  std::optional<std::string> author;
  CompileComments comments = CompileComments::drop;
  CompileSuggestions suggestions = CompileSuggestions::accept;
};

}  // namespace vorin

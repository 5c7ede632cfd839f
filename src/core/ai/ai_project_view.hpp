#pragma once
// AiProjectView: the read-only snapshot of the open project that an AI job
// works on, built once when the job starts; afterwards the job reads the
// project's text from the view alone.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

class OpenProject;

// One readable document of the manuscript.
struct AiViewScene {
  std::string id;
  std::string title;
  std::string text;                  // the body after the front matter, marks kept
  std::vector<std::string> entries;  // codex entries it mentions, byte order, no repeats
  std::optional<std::string> synopsis;
  bool operator==(const AiViewScene&) const = default;
};

struct AiViewEntry {
  std::string id;
  std::string title;
  std::vector<std::string> aliases;           // in use, stored order
  std::vector<std::string> disabled_aliases;  // stored order
  std::string body;                           // empty when the file does not read
  std::vector<std::pair<std::string, std::string>> fields;  // byte order of the keys, one line each
  std::optional<std::string> custom_kind;
  std::optional<std::string> summary;
  bool link = true;
  CodexKind kind = CodexKind::Character;
  bool operator==(const AiViewEntry&) const = default;
};

struct AiViewChild {
  bool is_folder = false;
  std::string id;
  bool operator==(const AiViewChild&) const = default;
};

struct AiViewFolder {
  std::string id;
  std::string title;
  std::vector<AiViewChild> children;  // binder order
  std::optional<std::string> synopsis;
  bool operator==(const AiViewFolder&) const = default;
};

struct AiProjectView {
  std::string id;
  std::string title;
  std::optional<std::string> logline;
  std::optional<std::string> synopsis;
  std::vector<AiViewScene> scenes;    // binder order
  std::vector<AiViewEntry> entries;   // the codex table's order
  std::vector<AiViewFolder> folders;  // the manuscript root first, each folder before its subfolders
  std::set<std::string> known_ids;    // manuscript and trash nodes, codex entries
  bool complete = false;  // the binder tree was complete when the build began and when it ended
};

// The entry's kind as the prompts name it: the custom kind's id, else the kind word.
CodexKindRef view_entry_kind(const AiViewEntry& entry);

// The body of the Markdown document at `rel` below `root` (invalid UTF-8
// replaced); none when it does not read. Reads through `fs` as a document.
std::optional<std::string> ai_view_read_file(const Path& root, std::string_view rel, ProjectFs& fs);
// The same of each path, in the order given; each folder is opened once for its files.
std::vector<std::optional<std::string>> ai_view_read_files(const Path& root, const std::vector<std::string>& rels,
                                                           ProjectFs& fs);

// Takes the project's lock for each of its calls only; the files are read without it.
// Fails with the first error of the snapshot, the codex table or a mention count.
// The project's own file layer, which follows no link below its root.
std::shared_ptr<ProjectFs> project_fs(OpenProject& project);

Result<AiProjectView> build_ai_project_view(OpenProject& project, ProjectFs& fs);
// The same through the project's own file layer (no link followed below its root).
Result<AiProjectView> build_ai_project_view(OpenProject& project);

// Every id the project knows; none when the binder tree was not complete at
// both ends of the reading.
std::optional<std::set<std::string>> read_project_for_ai(OpenProject& project);

// The view's folder record of that id; none when absent.
const AiViewFolder* snapshot_entry_by_id(const AiProjectView& view, std::string_view id);

// The scene of that id; none when absent.
const AiViewScene* view_scene_by_id(const AiProjectView& view, std::string_view id);

}  // namespace vorin

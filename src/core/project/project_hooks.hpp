#pragma once
// What the features run at the turning points of an open project: after each
// operation, when its events are taken, when a document may have changed, when
// the project opens and closes. Each feature registers its own hooks
// (`register_project_features`, defined above the features, which this room
// never names); the project runs them in that order. Every hook runs under the
// project lock and takes no other ordered lock, but for the hooks of the closed
// project, which run after the project lock is released.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/counts/counts.hpp"
#include "core/events/project_event.hpp"

namespace vorin {

enum class CodexKind : std::uint8_t;
struct DocMeta;
struct HistoryContext;
struct MetaPatch;
struct ProjectFiles;
struct ProjectInfo;
struct ProjectState;

// What an operation may have changed, as the features' after-operation work reads it.
enum class ChangeReach {
  Project,          // anything: each feature brings its state up to date and queues its changed lists
  ProjectAnswered,  // as Project, but the command answers the changed lists itself: they are not sent
  Binder,           // a binder change: the documents noted as changed since the last operation
  Document,         // one document; with `rescanned` a rescan ran meanwhile, which may have changed any
};

struct OperationEnd {
  ChangeReach reach = ChangeReach::Project;
  std::string_view doc_id;  // the document of a Document operation
  bool rescanned = false;
};

// One batch of changes the watcher saw.
struct OutsideChanges {
  // Every path of the batch, absolute, as the watcher gave it.
  const std::vector<std::filesystem::path>& paths;
  // The project-relative paths of the files changed from outside (none of the program's own
  // writes, none below ".vorin" or ".git"), each once; empty when the batch held none.
  const std::vector<std::string>& changed;
};

struct ProjectHooks {
  // The project is opening and its tree not yet read: the paths of its files (none in a folder
  // whose name begins with "."). A feature may move some away; it answers those the writer is
  // told of once the watch starts.
  std::vector<std::vector<std::string> (*)(ProjectFiles&, std::string_view project_id, const std::vector<std::string>&,
                                           std::chrono::system_clock::time_point)>
      opening;
  // True for a file named `name` in `folder` that a feature keeps out of the tree where the
  // name alone does not tell (the folder is asked). Every walk of the project asks.
  std::vector<bool (*)(const ProjectFiles&, std::string_view folder, std::string_view name)> kept_out;
  // The state is built (files, config, store, clock) and the project not yet handed out.
  std::vector<void (*)(ProjectState&)> opened;
  // Every operation's end, a failed one's too.
  std::vector<void (*)(ProjectState&, const OperationEnd&)> operation_ended;
  // Appends the events a feature queued in its own state to the operation's.
  std::vector<void (*)(ProjectState&, std::vector<ProjectEvent>&)> take_events;
  // A document's body or place may have changed (read again by a rescan or on demand).
  std::vector<void (*)(ProjectState&, std::string_view)> doc_changed;
  // Any document may have changed (a full rescan).
  std::vector<void (*)(ProjectState&)> docs_changed;
  // A metadata patch about to be applied to the document `id`: a feature adds the fields that
  // follow from it (an error refuses the patch).
  std::vector<Status (*)(const ProjectState&, std::string_view, MetaPatch&)> meta_patch;
  // A document's text was written as the writer's work: its counts before and after.
  std::vector<void (*)(ProjectState&, const std::string&, const Counts&, const Counts&)> doc_written;
  // A write met a changed disk version and kept that version beside the project (its paths).
  std::vector<void (*)(ProjectState&, const std::vector<std::string>&, std::vector<ProjectEvent>&)> copies_kept;
  // The device naming this process's logs changed.
  std::vector<void (*)(ProjectState&)> device_changed;
  // The project is closing: the open flag is cleared, the project lock file still held.
  std::vector<void (*)(ProjectState&)> closing;
  // The project is closed and its lock released, the project lock file still held: the
  // history's last work (its job stopped, the version of what is not yet in one).
  std::vector<void (*)(HistoryContext&)> closed;

  // The watch starts: the events of what the opening found (sent first).
  std::vector<void (*)(ProjectState&, std::vector<ProjectEvent>&)> watch_started;
  // A batch of outside changes, in the order they run: `seen` for every batch (its events
  // are sent last); where files changed, `arrived` before the project file and the tree are
  // read again, `changed` after.
  std::vector<void (*)(ProjectState&, const OutsideChanges&, std::vector<ProjectEvent>&)> outside_seen;
  std::vector<void (*)(ProjectState&, const OutsideChanges&, std::vector<ProjectEvent>&)> outside_arrived;
  std::vector<void (*)(ProjectState&, const OutsideChanges&, std::vector<ProjectEvent>&)> outside_changed;
  // The project's snapshot is made: a feature fills the settings it reads from the project file
  // (the plot, the fields, the codex kinds), in the order the features registered.
  std::vector<void (*)(ProjectState&, ProjectInfo&)> info_read;
  // The whole front matter block of an entry of the kind, fences included, for a file whose
  // block cannot be edited in place; the title falls back to the given one. None from a
  // feature that writes no entries; the first answer holds.
  std::vector<std::optional<std::string> (*)(const DocMeta&, CodexKind, std::string_view fallback_title)>
      entry_front_matter;
  // Files at the project's top that a feature keeps and the binder tree does not hold.
  std::vector<std::string_view> files_beside_tree;
};

// Fills `hooks` with every feature's. Defined with the list of features (core/features).
void register_project_features(ProjectHooks& hooks);
// The hooks, registered on first use.
const ProjectHooks& project_hooks();

// The paths the opening hooks answer, in their order.
std::vector<std::string> run_opening_hooks(ProjectFiles& files, std::string_view project_id,
                                           const std::vector<std::string>& paths,
                                           std::chrono::system_clock::time_point now);
// Some feature keeps the file out of the tree.
bool is_kept_out_of_tree(const ProjectFiles& files, std::string_view folder, std::string_view name);
void run_opened_hooks(ProjectState& state);
// The features' parts of the project's snapshot.
void fill_project_info(ProjectState& state, ProjectInfo& info);
void end_project_operation(ProjectState& state, const OperationEnd& end);
// Notes that the document's body or place may have changed.
void project_note_changed_doc(ProjectState& state, std::string_view id);
// Any document may have changed.
void project_forget_changed_docs(ProjectState& state);
void run_device_changed_hooks(ProjectState& state);
void run_closing_hooks(ProjectState& state);
void run_closed_hooks(HistoryContext& history);

}  // namespace vorin

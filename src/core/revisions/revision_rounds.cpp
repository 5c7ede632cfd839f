/*
 * Keeps revision rounds as numbered folders, each with a round file and one baseline body per
 * manuscript document. A scan sorts the folders into listed and unreadable ones, and listing,
 * starting and loading states all rest on it. A folder counts as a round only through its round
 * file, so starting writes that file last and removal deletes it first. Prepared baselines are
 * cached in the project state and reused while the round file stays the same.
 */
#include "core/revisions/revision_rounds.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/documents/document.hpp"
#include "core/files/project_files.hpp"
#include "core/revisions/round_file.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Limits only the rounds used for marks; the status still lists every readable one.
constexpr std::size_t kMarkedRounds = 4;

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

bool is_baseline_candidate(const FsEntry& entry) {
  return entry.is_file && !entry.name.starts_with('.') && !entry.name.ends_with(kTmpSuffix);
}

// The paragraphs of all baselines go into one set, so text moved from one document to another is
// still recognised as old. One baseline that fails to read fails the whole state.
Result<std::shared_ptr<const RoundState>> build_round_state(const ProjectFiles& files, std::uint32_t round) {
  auto state = std::make_shared<RoundState>();
  state->round = round;
  const std::string folder = revision_round_dir(round);
  for (const FsEntry& entry : TRY(project_files_list_dir(files, folder))) {
    if (!is_baseline_candidate(entry)) continue;
    auto id = revision_file_id(entry.name);
    if (!id) continue;
    auto bytes = TRY(project_files_read_regular_opt(files, joined(folder, entry.name), kDocumentReadCap));
    if (!bytes) continue;
    RevisionText prepared = prepare_revision_text(lossy_utf8(*bytes));
    for (std::size_t i = 0; i < prepared.paragraphs.size(); ++i)
      state->paragraphs.emplace(trim_white_space(revision_line_text(prepared, i)));
    // The set holds its own strings, so moving the prepared text away does not affect it.
    state->baselines.insert_or_assign(std::move(*id), std::move(prepared));
  }
  return std::shared_ptr<const RoundState>(std::move(state));
}

}  // namespace

Result<RoundFolders> scan_revision_rounds(const ProjectFiles& files) {
  RoundFolders found;
  const auto folder = TRY(project_files_stat(files, kRevisionsFolder));
  if (!folder || !folder->is_dir) return found;
  for (const FsEntry& entry : TRY(project_files_list_dir(files, kRevisionsFolder))) {
    const auto n = round_folder_number(entry.name);
    if (!n || !entry.is_dir) continue;
    auto bytes = TRY(project_files_read_regular_opt(files, joined(revision_round_dir(*n), kRoundFileName)));
    // No round file: a creation that stopped part-way, which the next one takes again.
    if (!bytes) continue;
    const auto stored = read_revision_round(*bytes);
    const std::string_view started = stored ? trim_white_space(stored->started) : std::string_view();
    // The number in the file must match its folder: a folder for round 4 whose file says 3 is
    // unreadable, and so is one with a blank start time.
    if (!stored || stored->round != *n || started.empty()) {
      found.unreadable.push_back(*n);
      continue;
    }
    // The raw bytes go along because the state cache uses them to recognise an unchanged round.
    found.listed.push_back(ListedRound{RevisionRound{*n, std::string(started), stored->docs}, std::move(*bytes)});
  }
  // Callers depend on this order: the last entry becomes the current round, and older rounds are
  // dropped from the front.
  std::sort(found.listed.begin(), found.listed.end(),
            [](const ListedRound& a, const ListedRound& b) { return a.round.n < b.round.n; });
  std::sort(found.unreadable.begin(), found.unreadable.end());
  return found;
}

Result<std::vector<ListedRound>> list_revision_rounds(const ProjectFiles& files) {
  RoundFolders found = TRY(scan_revision_rounds(files));
  return std::move(found.listed);
}

Result<RevisionStatus> revision_rounds_load(const ProjectFiles& files) {
  RoundFolders found = TRY(scan_revision_rounds(files));
  RevisionStatus status;
  for (ListedRound& listed : found.listed) status.rounds.push_back(std::move(listed.round));
  if (!status.rounds.empty()) status.current = status.rounds.back().n;
  status.unreadable = std::move(found.unreadable);
  return status;
}

Result<RevisionStatus> start_revision_round(ProjectState& state) {
  const RevisionStatus before = TRY(revision_rounds_load(state.files));
  // A round whose round file does not read keeps its number and its baselines.
  std::uint32_t last = before.current.value_or(0);
  // The new number must lie above the unreadable rounds too. With 1 and 2 listed and 4 unreadable,
  // the next round is 5.
  if (!before.unreadable.empty()) last = std::max(last, before.unreadable.back());
  // One more than the largest value would wrap round to 0.
  if (last == std::numeric_limits<std::uint32_t>::max()) return AppError::invalid("no round number is left");
  const std::uint32_t n = last + 1;

  // Every document is read before anything is written, so one that cannot be read stops the start
  // with the disk unchanged.
  std::vector<std::pair<std::string, std::string>> baselines;
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    const StoredNode* node = TRY(store_find_node(state.store, id));
    const std::string text = TRY(project_files_read_regular(state.files, node->path, kDocumentReadCap));
    baselines.emplace_back(id + ".md", std::string(read_document_lenient(text).body));
  }

  if (!TRY(project_files_stat(state.files, kRevisionsFolder))) TRY(project_files_create_dir_all(state.files, kRevisionsFolder));
  const std::string folder = revision_round_dir(n);
  // A leftover folder that is a link is removed itself: what it points to is never emptied or written.
  if (TRY(project_files_is_link(state.files, folder))) TRY(project_files_remove_link(state.files, folder));
  if (!TRY(project_files_stat(state.files, folder))) {
    TRY(project_files_create_dir_all(state.files, folder));
  } else {
    // Files left from an unfinished start would count as baselines of this round, so names that
    // are not about to be written are removed. The others are simply overwritten.
    std::set<std::string, std::less<>> names;
    for (const auto& baseline : baselines) names.insert(baseline.first);
    for (const FsEntry& entry : TRY(project_files_list_dir(state.files, folder)))
      if (!names.contains(entry.name)) TRY(remove_revision_files(state.files, joined(folder, entry.name)));
  }
  round_states_of(state).clear();
  for (const auto& [name, body] : baselines) TRY(project_files_write_recorded(state.files, joined(folder, name), body));
  const auto count = static_cast<std::uint32_t>(baselines.size());
  // Until this write succeeds, scans pass over the folder, so a start that breaks off is not
  // listed and its number is used again.
  TRY(project_files_write_recorded(state.files, joined(folder, kRoundFileName),
                                   write_revision_round(n, state.clock->now_local(), count)));
  log_line("revision " + std::to_string(n) + " started (" + std::to_string(count) + " baselines)");
  return revision_rounds_load(state.files);
}

Result<std::vector<std::shared_ptr<const RoundState>>> revision_state_load(ProjectState& state) {
  std::vector<ListedRound> listed = TRY(list_revision_rounds(state.files));
  // With rounds 1 to 6 listed, 1 and 2 are dropped and 3 to 6 stay.
  if (listed.size() > kMarkedRounds) listed.erase(listed.begin(), listed.end() - kMarkedRounds);
  std::vector<std::shared_ptr<const RoundState>> states;
  RoundStateCache& kept = round_states_of(state);
  RoundStateCache cache;
  for (ListedRound& round : listed) {
    // Number and file bytes must both match, so a number used again with a different round file
    // gets a new state.
    const auto cached = std::find_if(kept.begin(), kept.end(),
                                     [&](const RoundStateCacheEntry& entry) {
                                       return entry.round == round.round.n && entry.round_file == round.round_file;
                                     });
    std::shared_ptr<const RoundState> built =
        cached != kept.end() ? cached->state : TRY(build_round_state(state.files, round.round.n));
    states.push_back(built);
    cache.push_back(RoundStateCacheEntry{std::move(round.round_file), round.round.n, std::move(built)});
  }
  // Replaced only once every state is there, so an error above leaves the old cache whole. Rounds
  // no longer used drop out here.
  kept = std::move(cache);
  return states;
}

Status revision_file_remove(ProjectFiles& files, std::string_view round_dir) {
  const std::string round_file = joined(round_dir, kRoundFileName);
  // With the round file gone first, a removal that stops part-way leaves a folder that is no
  // longer listed.
  if (TRY(project_files_stat(files, round_file))) TRY(remove_revision_files(files, round_file));
  return remove_revision_files(files, round_dir);
}

Status remove_revision_files(ProjectFiles& files, std::string_view path) {
  const std::string prefix = std::string(kRevisionsFolder) + "/";
  bool climbs = false;
  // Looks at each path segment, because the prefix alone would let ".vorin/revisions/../x"
  // through. A name such as "a..b" is no climb.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") climbs = true;
    start = slash + 1;
  }
  if (!path.starts_with(prefix) || climbs)
    return AppError::invalid("revision removal outside .vorin/revisions/: " + std::string(path));
  // Checked before the folder branch, so that a link is removed itself and the recursion does not
  // enter what it points to.
  if (TRY(project_files_is_link(files, path))) return project_files_remove_link(files, path);
  const auto entry = TRY(project_files_stat(files, path));
  // A path that is already gone counts as success, so an interrupted removal can be repeated.
  if (!entry) return {};
  if (!entry->is_dir) return project_files_remove_file(files, path);
  // The children go before their folder, and each passes the same path and link checks on its own
  // call.
  for (const FsEntry& child : TRY(project_files_list_dir(files, path))) TRY(remove_revision_files(files, joined(path, child.name)));
  return project_files_remove_dir(files, path);
}

}  // namespace vorin

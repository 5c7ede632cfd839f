/*
 * Carries out the front end's research calls on the open project. Files sent as data and files
 * picked on disk are both classified first, outside the project lock, and then meet in
 * research_add_files, which stores them under it. After a file is stored or a note created, the
 * project is rescanned before the listing is built, because items take ids and titles from the
 * store's nodes. Locating a file changes nothing and only checks the way to it.
 */
#include "core/research/research_operations.hpp"

#include <cerrno>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/assets/image_data_text.hpp"
#include "core/binder/file_names.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_rescan.hpp"
#include "core/research/front_matter_block.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_names.hpp"
#include "core/research/research_store.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

inline constexpr std::size_t kNoteTitleLimit = 200;

// The part of a name after its last "/" or "\", trimmed.
std::string display_name_of(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return std::string(trim_white_space(name));
}

IncomingResearchFile incoming_file(std::string name, std::string bytes) {
  // Classified while name and bytes are still whole; both are moved into the result afterwards. A
  // refused file keeps its name and the reason, and its bytes are dropped.
  ResearchFileClass file_class = classify_research_file(name, bytes);
  if (const auto* refused = std::get_if<ResearchRefused>(&file_class)) {
    return research_skip_item(std::move(name), refused->reason);
  }
  return IncomingResearchFile{std::move(name), std::move(bytes), std::move(file_class)};
}

void log_unread(const Path& path, const OsError& error) {
  log_line(path.string() + " not read: " + AppError::io(path.string(), error).display());
}

// One picked file, read through the file layer (a link to it is followed: the user picked it).
IncomingResearchFile read_picked_file(ProjectFs& fs, const Path& path) {
  // A path such as "/home/a/" has no file name part, so the whole path names the file in the
  // answer.
  std::string name = path.has_filename() ? lossy_utf8(path.filename().string()) : lossy_utf8(path.string());
  auto entry = fs.stat(path);
  if (!entry.ok()) {
    log_unread(path, entry.error());
    return research_skip_item(std::move(name), ResearchSkipReason::Unreadable);
  }
  // The stat has two ways to come back without an entry: an error, handled above as unreadable,
  // and an empty value, which means there is no such file.
  if (!entry.value()) return research_skip_item(std::move(name), ResearchSkipReason::NotFound);
  if (entry.value()->is_dir) return research_skip_item(std::move(name), ResearchSkipReason::Folder);
  if (entry.value()->len == 0) return research_skip_item(std::move(name), ResearchSkipReason::Empty);
  // Checked before reading, so an oversized file is not loaded. The read below gets the same
  // limit, since the file may grow after the stat.
  if (entry.value()->len > kMaxResearchFileBytes) return research_skip_item(std::move(name), ResearchSkipReason::TooLarge);
  auto bytes = fs.read_capped(path, kMaxResearchFileBytes);
  if (!bytes.ok()) {
    // The file can vanish between the stat and the read; that is answered like a file missing from
    // the start, without a log line.
    if (bytes.error().code == ENOENT) return research_skip_item(std::move(name), ResearchSkipReason::NotFound);
    log_unread(path, bytes.error());
    return research_skip_item(std::move(name), ResearchSkipReason::Unreadable);
  }
  return incoming_file(std::move(name), std::move(bytes).value());
}

Status check_instance(const ProjectState& state, const std::optional<std::string>& instance) {
  // Without an instance there is nothing to compare, and the check passes.
  if (!instance) return {};
  if (!state.open_context || state.open_context->instance != *instance) return AppError::no_project();
  return {};
}

}  // namespace

// The guard is a temporary that lives to the end of the full expression, so the lock covers the
// whole scan.
Result<ResearchListing> research_list(OpenProject& project) { return research_index_scan(*project_lock(project)); }

Result<ResearchAdded> research_add(OpenProject& project, std::string_view name, std::string_view data,
                                   const std::optional<std::string>& instance) {
  std::string bytes = TRY(decode_image_data(data));
  std::vector<IncomingResearchFile> files;
  files.push_back(incoming_file(display_name_of(name), std::move(bytes)));
  return research_add_files(project, instance, std::move(files));
}

Result<ResearchAdded> research_import(OpenProject& project, const std::vector<std::string>& paths) {
  // Refused as a whole before a single file is read: 51 paths give an error, not 50 files and a
  // skip.
  if (paths.size() > kMaxResearchImportPaths) {
    return AppError::invalid("at most " + std::to_string(kMaxResearchImportPaths) + " files at once, not " +
                             std::to_string(paths.size()));
  }
  // The lock is held for this statement only. The copied shared_ptr keeps the file layer alive
  // while the reads below run without the lock.
  const std::shared_ptr<ProjectFs> fs = project_lock(project)->files.fs;
  std::vector<IncomingResearchFile> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) files.push_back(read_picked_file(*fs, Path(path)));
  return research_add_files(project, std::nullopt, std::move(files));
}

Result<ResearchAdded> research_add_files(OpenProject& project, const std::optional<std::string>& instance,
                                         std::vector<IncomingResearchFile> files) {
  ProjectGuard state = project_lock(project);
  // Checked under the same lock that covers the storing, so the project cannot be exchanged in
  // between.
  TRY(check_instance(*state, instance));
  ResearchAdded added;
  std::vector<std::string> stored;
  for (IncomingResearchFile& file : files) {
    if (const auto* refused = std::get_if<ResearchRefused>(&file.file_class)) {
      added.skipped.push_back({std::move(file.name), refused->reason});
      continue;
    }
    std::optional<std::string> note_text;
    // Only a file classed as text brings a note text; the others reach the store with none.
    if (auto* text = std::get_if<ResearchText>(&file.file_class)) note_text = std::move(text->text);
    stored.push_back(TRY(research_store_file(*state, file.name, file.bytes, note_text)));
  }
  // Needed only when something was stored. Its result is dropped, so a failed rescan does not turn
  // files already stored into an error.
  if (!stored.empty()) (void)project_rescan(*state);
  std::vector<ResearchItem> items = TRY(research_index_items(*state));
  // Looked up in the full list before it is capped, so a stored file that sorts after the first
  // 5000 items is still answered in `added`.
  for (const std::string& path : stored) {
    if (auto item = research_item_at_path(items, path); item.ok()) added.added.push_back(std::move(item).value());
  }
  added.listing = research_listing_of(std::move(items));
  return added;
}

Result<ResearchCreated> research_note_create(OpenProject& project, std::string_view title) {
  const std::string squashed = squash_spaces_limit(title, kNoteTitleLimit);
  if (squashed.empty()) return AppError::invalid("the title is empty");
  ProjectGuard state = project_lock(project);
  // The lock is taken first, so the ids compared here stay current until the note is written. The
  // callback reports a candidate that already belongs to a node.
  const std::string id =
      new_object_id([&](std::string_view candidate) { return state->store.nodes.count(std::string(candidate)) != 0; });
  // The title is also written into the front matter, because the file name is derived from it and
  // may differ; the listing prefers this title to the stem.
  const std::string content = front_matter_block({{"id", id}, {"title", squashed}});
  TRY(research_create_file(*state, file_stem_or_file(squashed), "md", content));
  (void)project_rescan(*state);
  return ResearchCreated{id, TRY(research_index_scan(*state))};
}

Result<Path> research_locate_file(OpenProject& project, std::string_view path) {
  // A matter of syntax alone, so it is settled before the lock is taken.
  if (!is_valid_research_path(path)) return AppError::invalid(std::string(path) + " is not a research file");
  ProjectGuard state = project_lock(project);
  const std::vector<ResearchItem> items = TRY(research_index_items(*state));
  // Only the check matters here, the item is dropped. Names the scan passes over, such as hidden
  // ones, end as not found.
  TRY(research_item_at_path(items, path));
  // No link on the way, and a regular file at the end.
  const AppError outside = AppError::invalid(std::string(path) + " is not a file in the research folder");
  // Tests each folder on the way: for "research/a/b.pdf" these are "research" and "research/a".
  // The full path follows after the loop.
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
    if (TRY(project_files_is_link(state->files, path.substr(0, slash)))) return outside;
  }
  if (TRY(project_files_is_link(state->files, path))) return outside;
  const auto entry = TRY(project_files_stat(state->files, path));
  if (!entry) return AppError::not_found(std::string(path));
  if (!entry->is_file) return outside;
  std::error_code error;
  // Links in the project root's own path are allowed and resolved here; the checks above concern
  // only what lies below the root.
  const Path root = std::filesystem::canonical(state->files.root, error);
  if (error) return AppError::io(state->files.root.string(), OsError::from_errno(error.value()));
  Path file = root;
  // Appended part by part, so that the result uses the platform's own separator throughout.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    file /= std::string(path.substr(start, end - start));
    start = end + 1;
  }
  return file;
}

}  // namespace vorin

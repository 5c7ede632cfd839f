/*
 * Answers the questions a history view asks: which versions there are, for the project or for one
 * document, what differs between a version and the project now, and how the history stands.
 * Version data is read under the history lock and the current documents under the project lock.
 * Where both are held, the history lock is taken first; history_list needs the project first and
 * so releases that lock before taking the other. Store failures leave through history_store_error,
 * which logs them.
 */
#include "core/history/history_listing.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "base/utf8.hpp"
#include "core/history/version_reading.hpp"
#include "platform/unicode/trim.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

namespace {

// Goes through the tree parent first, children in their stored order. The shared seen set keeps a
// node reached twice from being listed twice and stops a loop among children from recursing
// forever; ids without a node are passed over.
void walk_docs(const NodeStore& store, const std::string& id, std::unordered_set<std::string>& seen,
               std::vector<std::string>& out) {
  const auto found = store.nodes.find(id);
  if (found == store.nodes.end() || !seen.insert(id).second) return;
  if (found->second.doc() != nullptr) out.push_back(id);
  for (const std::string& child : found->second.children) walk_docs(store, child, seen, out);
}

// The document listing: the versions in which the document appeared, changed,
// moved or disappeared, and every snapshot.
GitResult<std::vector<Version>> list_doc_versions(ProjectHistory& history, const std::string& id,
                                                  const std::string& path) {
  // The chain runs from newest to oldest, so entry i + 1 is the version before entry i.
  const std::vector<git_oid> chain = TRY(first_parent_chain(history));
  struct Location {
    std::string path;
    OidKey blob;
    Counts counts;
    // Counts are left out: the document is the same when its path and its blob are.
    bool operator==(const Location& o) const { return path == o.path && blob == o.blob; }
  };
  std::vector<std::optional<Location>> locations;
  locations.reserve(chain.size());
  // Each lookup starts from the path where the document was last found, one version newer, so a
  // moved document is followed back through its moves.
  std::string hint = path;
  for (const git_oid& commit : chain) {
    const git_oid tree = TRY(commit_tree(history, commit));
    const auto found = TRY(history_find_doc(history, tree, id, std::string_view(hint)));
    if (found) {
      hint = found->doc.path;
      locations.push_back(Location{found->doc.path, oid_key(found->doc.blob), found->facts.counts});
    } else {
      locations.push_back(std::nullopt);
    }
  }
  std::vector<Version> out;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const CachedVersion cached = TRY(read_version(history, chain[i]));
    const std::optional<Location>& here = locations[i];
    const std::optional<Location> older = i + 1 < chain.size() ? locations[i + 1] : std::nullopt;
    // Two empty locations are equal too, so versions from before the document existed drop out.
    // With blobs x, x, y from newest to oldest at one path, the newest is skipped, the middle one
    // stays because it changed y to x, and the oldest stays because nothing comes before it.
    // Snapshots stay in any case.
    if (cached.kind != VersionKind::Snapshot && here == older) continue;
    Version version = version_of(cached);
    version.counts = here ? here->counts : Counts{};
    version.absent = !here.has_value();
    out.push_back(std::move(version));
  }
  // Runs after the filtering, so each delta is measured against the next older version in the list
  // and not against a skipped one. The oldest is measured against zero counts.
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].delta = counts_delta(out[i].counts, i + 1 < out.size() ? out[i + 1].counts : Counts{});
  }
  return out;
}

}  // namespace

// The binder tree comes first, then the trash, then documents reached from neither. Those last are
// sorted by id, so their order does not hang on how the node container is walked.
std::vector<std::string> store_doc_ids_in_binder_order(const NodeStore& store) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  walk_docs(store, store.root_id, seen, out);
  for (const std::string& root : store.trash_roots) walk_docs(store, root, seen, out);
  std::vector<std::string> loose;
  for (const auto& [id, node] : store.nodes) {
    if (node.doc() != nullptr && !seen.contains(id)) loose.push_back(id);
  }
  std::sort(loose.begin(), loose.end());
  out.insert(out.end(), loose.begin(), loose.end());
  return out;
}

Result<std::vector<Version>> history_list(HistoryContext& context, const std::optional<std::string>& doc_id) {
  std::string path;
  if (doc_id) {
    // The path is copied out and the project lock dropped at the end of this block, because the
    // history lock taken next must not be waited for while holding it.
    ProjectGuard state = history_project_lock(context);
    const StoredNode* node = TRY(store_find_node(state->store, *doc_id));
    if (node->doc() == nullptr) return AppError::invalid(*doc_id + " is a folder");
    path = node->path;
  }
  HistoryGuard guard(context);
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  if (doc_id) {
    auto listed = list_doc_versions(*history, *doc_id, path);
    if (!listed.ok()) return history_store_error(listed.error(), history->git_dir);
    return std::move(listed).value();
  }
  auto chain = first_parent_chain(*history);
  if (!chain.ok()) return history_store_error(chain.error(), history->git_dir);
  std::vector<Version> out;
  out.reserve(chain.value().size());
  for (const git_oid& commit : chain.value()) {
    auto version = list_version(*history, commit);
    if (!version.ok()) return history_store_error(version.error(), history->git_dir);
    out.push_back(std::move(version).value());
  }
  return out;
}

// Lists documents whose content differs between the version and now, in binder order, followed by
// those the project no longer has. A document that was only moved or renamed is not listed, since
// hashes alone decide.
Result<std::vector<VersionDoc>> history_changes(HistoryContext& context, std::string_view version_id) {
  const git_oid commit = TRY(parse_version_id(version_id));
  HistoryGuard guard(context);
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  if (!commit_exists(*history, commit)) return unknown_version_error();
  auto tree = commit_tree(*history, commit);
  if (!tree.ok()) return history_store_error(tree.error(), history->git_dir);
  auto docs = version_docs(*history, tree.value());
  if (!docs.ok()) return history_store_error(docs.error(), history->git_dir);
  // Keyed by document id, giving the path and facts at the version. If an id came twice, emplace
  // would keep the first.
  std::map<std::string, std::pair<std::string, DocFacts>> held;
  for (const DocAtVersion& doc : *docs.value()) {
    auto facts = doc_facts(*history, doc.blob);
    if (!facts.ok()) return history_store_error(facts.error(), history->git_dir);
    held.emplace(doc.id, std::make_pair(doc.path, std::move(facts).value()));
  }

  std::vector<VersionDoc> out;
  std::unordered_set<std::string> seen;
  {
    ProjectGuard state = history_project_lock(context);
    for (const std::string& id : store_doc_ids_in_binder_order(state->store)) {
      const StoredNode& node = state->store.nodes.at(id);
      const DocData* doc = node.doc();
      // Marked before the hash is compared, so an unchanged document is not taken for a missing
      // one further down.
      seen.insert(id);
      const auto then = held.find(id);
      const std::optional<ContentDigest>& held_hash = then != held.end() ? then->second.second.hash : std::nullopt;
      // Without a held hash, because the document is new or its facts lack one, it counts as
      // changed. The counts at the version are then filled in only if the version had the
      // document.
      if (held_hash && content_hash_text(*held_hash) == doc->hash) continue;
      out.push_back(VersionDoc{id, node_display_title(node), node.path,
                               then != held.end() ? std::optional<Counts>(then->second.second.counts) : std::nullopt,
                               doc->counts});
    }
  }
  // Pointers into held, which is not changed from here on, so they stay valid. They are sorted by
  // path because these documents have no place in the binder any more.
  std::vector<const std::pair<const std::string, std::pair<std::string, DocFacts>>*> gone;
  for (const auto& entry : held) {
    if (!seen.contains(entry.first)) gone.push_back(&entry);
  }
  std::sort(gone.begin(), gone.end(), [](auto* a, auto* b) { return a->second.first < b->second.first; });
  for (const auto* entry : gone) {
    const std::string& path = entry->second.first;
    const DocFacts& facts = entry->second.second;
    std::string title;
    // A missing or blank title falls back to the file name: "Draft/One.md" gives "One".
    if (facts.title && !trim_white_space(*facts.title).empty()) {
      title = *facts.title;
    } else {
      const auto slash = path.rfind('/');
      title = slash == std::string::npos ? path : path.substr(slash + 1);
      if (title.ends_with(".md")) title.resize(title.size() - 3);
    }
    out.push_back(VersionDoc{entry->first, title, path, facts.counts, std::nullopt});
  }
  return out;
}

// An unavailable history is an answer here and not a failure: the status comes back not enabled,
// with the reason as its error.
Result<HistoryStatus> history_status(HistoryContext& context) {
  HistoryGuard guard(context);
  HistoryStatus status;
  ProjectHistory* history = context.history.get();
  if (history == nullptr) {
    status.error = context.history_unavailable;
    return status;
  }
  status.enabled = true;
  if (const auto head = history_head_commit(*history)) {
    auto last = list_version(*history, *head);
    if (!last.ok()) return history_store_error(last.error(), history->git_dir);
    status.last = std::move(last).value();
  }
  // The error kept in the context is passed on although the history is enabled, so a history that
  // opened but has since failed can be told apart from a healthy one.
  if (context.last_error) {
    status.error = context.last_error->text;
    status.trouble = context.last_error->trouble;
  }
  status.location = history->outside ? HistoryLocation::Device : HistoryLocation::Project;
  status.git_dir = lossy_utf8(history->git_dir.string());
  // Pending also covers writes that the job has not looked at yet, since the live counter is
  // compared with the one of the last commit.
  status.pending = context.checkpoints.pending || context.write_counter->load() != context.checkpoints.committed;
  return status;
}

}  // namespace vorin

/*
 * Turns the commits, trees and blobs of the project's repository into versions, document lists,
 * counts and file lists. Results are kept in the history's maps, keyed by object id; since an id
 * names fixed content, an entry never goes stale and is dropped only to free memory. Document
 * lookups run through version_docs, which learns the unknown facts, walks the folder listings and
 * keeps the first file for each id. read_version falls back on the same path when a commit message
 * carries no usable counts. The maps are changed here without taking a lock, so the caller must
 * keep other threads off the history.
 */
#include "core/history/version_reading.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "base/utf8.hpp"
#include "core/counts/count_text.hpp"
#include "core/documents/document.hpp"
#include "core/history/commit_message.hpp"
#include "core/history/loose_object_reader.hpp"
#include "core/history/tree_change_count.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/values/content_hash.hpp"
#include "core/values/object_id.hpp"

namespace vorin {

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t clamp_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A symbolic link is stored as a blob too, so the type alone is not enough; the mode tells it from
// a regular file.
bool is_file_entry(const git_tree_entry* entry) {
  if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB) return false;
  const git_filemode_t mode = git_tree_entry_filemode(entry);
  return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE;
}

// Ignores the case of ASCII letters and looks only after the last dot: "Notes.MD" and "a.markdown"
// pass, "a.md.txt" does not.
bool has_markdown_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == "md" || ext == "markdown";
}

// Expects a folder prefix that ends in a slash. "Research/web/" passes whatever its ASCII case,
// while "research2/" fails at the slash.
bool starts_with_research(std::string_view prefix) {
  constexpr std::string_view kResearch = "research/";
  if (prefix.size() < kResearch.size()) return false;
  for (std::size_t i = 0; i < kResearch.size(); ++i) {
    char c = prefix[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kResearch[i]) return false;
  }
  return true;
}

// Lists one level of a tree, sorted into folders, ".md" files and other Markdown files. As the key
// is the tree's own id, a folder unchanged between two versions is read once for both. Callers
// hold a shared pointer, so a listing in use outlives its removal from the map.
GitResult<std::shared_ptr<const TreeListing>> tree_listing(ProjectHistory& history, const git_oid& tree_id) {
  const OidKey key = oid_key(tree_id);
  if (auto found = history.listings.find(key); found != history.listings.end()) return found->second;
  git_tree* raw = nullptr;
  TRY(git_check(git_tree_lookup(&raw, history.repo.get(), &tree_id)));
  GitTree tree(raw);
  auto listing = std::make_shared<TreeListing>();
  const std::size_t count = git_tree_entrycount(tree.get());
  for (std::size_t i = 0; i < count; ++i) {
    const git_tree_entry* entry = git_tree_entry_byindex(tree.get(), i);
    const std::string_view name = git_tree_entry_name(entry);
    // Names that are not UTF-8 are left out; for a folder, that leaves out everything below it as
    // well.
    if (!is_valid_utf8(name)) continue;
    TreeListing::Entry item{std::string(name), *git_tree_entry_id(entry)};
    if (git_tree_entry_type(entry) == GIT_OBJECT_TREE) {
      // A folder whose name begins with a dot is not entered, so no document is found below it.
      // Files with such names are not held back here.
      if (!name.starts_with('.')) listing->folders.push_back(std::move(item));
    } else if (is_file_entry(entry)) {
      // This test minds the case: "a.md" goes to docs, but "a.MD" goes to other_md, which counts
      // as documents only below the research folder.
      if (name.ends_with(".md")) {
        listing->docs.push_back(std::move(item));
      } else if (has_markdown_extension(name)) {
        listing->other_md.push_back(std::move(item));
      }
    }
  }
  std::shared_ptr<const TreeListing> shared = std::move(listing);
  history.listings.emplace(key, shared);
  return shared;
}

// Declared ahead because collect_docs needs it, while its definition stands further down beside
// facts_of.
GitResult<const DocFacts*> facts_ref(ProjectHistory& history, const git_oid& blob);

// Appends the documents of a folder before those of its subfolders. The order matters:
// version_docs keeps the first file with a given id, so "a.md" at the top wins over
// "manuscript/b.md" with the same id. The prefix is empty or ends in a slash.
GitStatus collect_docs(ProjectHistory& history, const git_oid& tree, const std::string& prefix,
                       std::vector<DocAtVersion>& out) {
  const auto listing = TRY(tree_listing(history, tree));
  auto add = [&](const std::vector<TreeListing::Entry>& entries) -> GitStatus {
    for (const auto& entry : entries) {
      const DocFacts* facts = TRY(facts_ref(history, entry.id));
      if (facts->id) out.push_back(DocAtVersion{*facts->id, prefix + entry.name, entry.id});
    }
    return {};
  };
  TRY(add(listing->docs));
  if (starts_with_research(prefix)) TRY(add(listing->other_md));
  for (const auto& folder : listing->folders) TRY(collect_docs(history, folder.id, prefix + folder.name + "/", out));
  return {};
}

// Carries the output list through the untyped payload pointer of libgit2's tree walk.
struct WalkState {
  std::vector<VersionFile>* out;
};

// Returns 0 even for entries it passes over: in a pre-order walk a positive value would skip the
// folder's contents and a negative one would end the walk. The root is the folder's path with its
// trailing slash, empty at the top.
int walk_file(const char* root, const git_tree_entry* entry, void* payload) {
  auto* state = static_cast<WalkState*>(payload);
  if (!is_file_entry(entry)) return 0;
  const std::string_view name = git_tree_entry_name(entry);
  if (!is_valid_utf8(name) || !is_valid_utf8(root)) return 0;
  state->out->push_back(VersionFile{std::string(root) + std::string(name), *git_tree_entry_id(entry)});
  return 0;
}

}  // namespace

OidKey oid_key(const git_oid& id) {
  OidKey key;
  std::memcpy(key.bytes.data(), id.id, GIT_OID_RAWSZ);
  return key;
}

// The buffer has one place more than the hex digits for the closing zero; without it the last
// digit would be cut off.
std::string oid_text(const git_oid& id) {
  char text[GIT_OID_HEXSZ + 1];
  git_oid_tostr(text, sizeof text, &id);
  return text;
}

// Both sides are widened to 64 bits before subtracting, so a fall from 120 words to 100 gives -20
// whatever the width or sign of the counts.
CountsDelta counts_delta(const Counts& now, const Counts& before) {
  return CountsDelta{clamp_i32(static_cast<std::int64_t>(now.words) - static_cast<std::int64_t>(before.words)),
                     clamp_i32(static_cast<std::int64_t>(now.chars) - static_cast<std::int64_t>(before.chars))};
}

// Leaves the delta unset, since that takes the parent's counts as well; list_version fills it in.
Version version_of(const CachedVersion& cached) {
  Version version;
  version.id = oid_text(cached.commit);
  version.kind = cached.kind;
  version.reason = cached.reason;
  version.title = cached.title;
  version.at = cached.at;
  version.counts = cached.counts;
  version.files = cached.files;
  version.device = cached.device;
  version.origin = cached.origin;
  return version;
}

// Builds the record from the commit's trailers, its time and a comparison with its first parent's
// tree. It is cheap when the message holds both counts; otherwise the documents of the whole
// version have to be known first.
GitResult<CachedVersion> read_version(ProjectHistory& history, const git_oid& commit_id) {
  const OidKey key = oid_key(commit_id);
  if (auto found = history.versions.find(key); found != history.versions.end()) return found->second;
  git_commit* raw = nullptr;
  TRY(git_check(git_commit_lookup(&raw, history.repo.get(), &commit_id)));
  GitCommit commit(raw);

  CachedVersion out;
  out.commit = commit_id;
  out.tree = *git_commit_tree_id(commit.get());
  // Only the first parent is kept, so the history reads as a single line even where a commit has
  // several.
  if (git_commit_parentcount(commit.get()) > 0) out.parent = *git_commit_parent_id(commit.get(), 0);

  const char* message = git_commit_message_raw(commit.get());
  const auto trailers = read_trailers(message != nullptr ? message : "");
  auto trailer = [&](const char* name) -> const std::string* {
    const auto found = trailers.find(name);
    return found == trailers.end() ? nullptr : &found->second;
  };
  // A kind that is present but unknown reads as a checkpoint; a missing trailer leaves the
  // record's initial kind.
  if (const auto* kind = trailer("Vorin-Kind")) out.kind = version_kind_named(*kind).value_or(VersionKind::Checkpoint);
  if (const auto* reason = trailer("Vorin-Reason")) out.reason = checkpoint_reason_named(*reason);
  const auto* words_text = trailer("Vorin-Words");
  const auto* chars_text = trailer("Vorin-Chars");
  const auto words = words_text ? read_trailer_count(*words_text) : std::nullopt;
  const auto chars = chars_text ? read_trailer_count(*chars_text) : std::nullopt;
  // One count without the other is not used: both are then taken anew from the tree, so that words
  // and characters come from the same reckoning.
  if (words && chars) {
    out.counts = Counts{*words, *chars};
  } else {
    out.counts = TRY(version_counts(history, out.tree));
  }

  const std::int64_t seconds = git_commit_time(commit.get());
  // Git gives the offset in minutes. 120 becomes 7200 seconds; 1500 would be 90000, more than a
  // day, and is replaced by 0, which leaves the moment itself unchanged.
  const std::int64_t offset = static_cast<std::int64_t>(git_commit_time_offset(commit.get())) * 60;
  out.time = DateTime{seconds, 0, static_cast<std::int32_t>(offset >= -86399 && offset <= 86399 ? offset : 0)};
  // Years past 9999 do not print as RFC 3339.
  constexpr std::int64_t kLast = 253402300799;
  constexpr std::int64_t kFirst = -62135596800;
  // The limits are checked on the local time, since that is what gets printed: a moment just
  // inside them can be pushed out by its offset. Such a time is replaced by the default DateTime
  // as a whole.
  if (seconds + out.time.offset_seconds > kLast || seconds + out.time.offset_seconds < kFirst) out.time = DateTime{};
  out.at = format_rfc3339(out.time, Fraction::None);

  {
    // Stays null for a commit without a parent, and tree_change_count then gets null in place of
    // the parent's tree.
    GitTree parent_tree;
    if (out.parent) {
      git_commit* parent_raw = nullptr;
      TRY(git_check(git_commit_lookup(&parent_raw, history.repo.get(), &*out.parent)));
      GitCommit parent(parent_raw);
      git_tree* tree_raw = nullptr;
      TRY(git_check(git_commit_tree(&tree_raw, parent.get())));
      parent_tree.reset(tree_raw);
    }
    git_tree* tree_raw = nullptr;
    TRY(git_check(git_commit_tree(&tree_raw, commit.get())));
    GitTree tree(tree_raw);
    out.files = TRY(tree_change_count(history.repo.get(), parent_tree.get(), tree.get()));
  }

  if (const auto* title = trailer("Vorin-Title"); title && !title->empty()) out.title = *title;
  if (const auto* device = trailer("Vorin-Device")) out.device = *device;
  if (const auto* origin = trailer("Vorin-Origin"); origin && !origin->empty()) out.origin = *origin;
  // Only a checkpoint has a reason, so one found on another kind is dropped. This must come after
  // the kind has been read.
  if (out.kind != VersionKind::Checkpoint) out.reason.reset();

  // Reached only when every step succeeded, so a failed read leaves nothing behind and is tried
  // afresh on the next call.
  history.versions.emplace(key, out);
  return out;
}

// The delta is taken against the first parent, or against zero counts for the first version: 500
// words there give +500. The parent's record stays in the map, so going down a list reads each
// commit once.
GitResult<Version> list_version(ProjectHistory& history, const git_oid& commit) {
  const CachedVersion cached = TRY(read_version(history, commit));
  Version version = version_of(cached);
  if (cached.parent) {
    const CachedVersion parent = TRY(read_version(history, *cached.parent));
    version.delta = counts_delta(cached.counts, parent.counts);
  } else {
    version.delta = counts_delta(cached.counts, Counts{});
  }
  return version;
}

// None when HEAD does not lead to a commit, as in a repository without commits, and also on any
// other failure to resolve it.
std::optional<git_oid> history_head_commit(ProjectHistory& history) {
  git_oid id;
  if (git_reference_name_to_id(&id, history.repo.get(), "HEAD") < 0) {
    // The failure is an expected answer here, so libgit2's stored error is cleared and cannot be
    // taken for that of a later call.
    git_forget_own_error();
    return std::nullopt;
  }
  return id;
}

// Newest first, down to the commit without a parent; empty when there is no head commit. Each step
// goes through read_version, so one unreadable commit fails the whole chain, and a long history is
// costly the first time.
GitResult<std::vector<git_oid>> first_parent_chain(ProjectHistory& history) {
  std::vector<git_oid> out;
  std::optional<git_oid> at = history_head_commit(history);
  while (at) {
    out.push_back(*at);
    const CachedVersion version = TRY(read_version(history, *at));
    at = version.parent;
  }
  return out;
}

// Any failed lookup counts as absent, a damaged object as much as a missing one. An id that names
// a tree or a blob gives false too.
bool commit_exists(ProjectHistory& history, const git_oid& commit) {
  git_commit* raw = nullptr;
  if (git_commit_lookup(&raw, history.repo.get(), &commit) < 0) {
    git_forget_own_error();
    return false;
  }
  git_commit_free(raw);
  return true;
}

// Uses a cached record if there is one, but does not build one: read_version would also work out
// counts and changed files, which are not needed for the tree id.
GitResult<git_oid> commit_tree(ProjectHistory& history, const git_oid& commit) {
  if (auto found = history.versions.find(oid_key(commit)); found != history.versions.end()) return found->second.tree;
  git_commit* raw = nullptr;
  TRY(git_check(git_commit_lookup(&raw, history.repo.get(), &commit)));
  GitCommit owned(raw);
  return *git_commit_tree_id(owned.get());
}

// Copies by the blob's size, not up to a zero byte, so binary content comes out whole. The copy is
// made before GitBlob releases libgit2's buffer.
GitResult<std::string> read_blob(ProjectHistory& history, const git_oid& blob_id) {
  git_blob* raw = nullptr;
  TRY(git_check(git_blob_lookup(&raw, history.repo.get(), &blob_id)));
  GitBlob blob(raw);
  return std::string(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                     static_cast<std::size_t>(git_blob_rawsize(blob.get())));
}

namespace {

// Bytes that are not UTF-8 or do not parse give facts without an id. These are remembered like
// others, so the blob is not parsed again on each walk. It works on the given bytes alone and not
// on the history, which lets learn_doc_facts call it from several threads.
DocFacts facts_of(std::string_view bytes) {
  DocFacts facts;
  if (is_valid_utf8(bytes)) {
    if (auto parsed = read_document(bytes); parsed.ok()) {
      const ParsedDocument& doc = parsed.value();
      // An id that is_safe_id refuses is treated as missing, which keeps the file out of the
      // version's documents.
      if (doc.meta.id && is_safe_id(*doc.meta.id)) facts.id = doc.meta.id;
      facts.title = doc.meta.title;
      // Counts and hash cover the body only, so a change to the title alone alters neither.
      facts.counts = count_text(doc.split.body);
      facts.hash = content_digest(doc.split.body);
    }
  }
  return facts;
}

// The pointer leads into history.facts, so it must not be used after the entry is erased, for
// instance by forget_other_versions. doc_facts gives a copy for longer use.
GitResult<const DocFacts*> facts_ref(ProjectHistory& history, const git_oid& blob) {
  const OidKey key = oid_key(blob);
  if (auto found = history.facts.find(key); found != history.facts.end()) return &found->second;
  const std::string bytes = TRY(read_blob(history, blob));
  return &history.facts.emplace(key, facts_of(bytes)).first->second;
}

// The document blobs below the tree whose facts are not known yet, each once.
GitStatus unknown_doc_blobs(ProjectHistory& history, const git_oid& tree, const std::string& prefix,
                            std::unordered_set<OidKey>& seen, std::vector<git_oid>& out) {
  // Chooses files by the same rules as collect_docs. Should the two come to differ, the blobs
  // missed here are still read one at a time by facts_ref.
  const auto listing = TRY(tree_listing(history, tree));
  auto add = [&](const std::vector<TreeListing::Entry>& entries) {
    for (const auto& entry : entries) {
      OidKey key = oid_key(entry.id);
      // Files with equal content share one blob, so the set of seen keys keeps such a blob from
      // being read twice.
      if (!history.facts.contains(key) && seen.insert(std::move(key)).second) out.push_back(entry.id);
    }
  };
  add(listing->docs);
  if (starts_with_research(prefix)) add(listing->other_md);
  for (const auto& folder : listing->folders) {
    TRY(unknown_doc_blobs(history, folder.id, prefix + folder.name + "/", seen, out));
  }
  return {};
}

// Fewer unknown documents than this are read one after another as they come.
constexpr std::size_t kFactsWorthThreads = 64;
// An upper limit: 4 available threads give 4, 16 give 8.
constexpr std::size_t kFactsThreads = 8;

// The facts of the tree's documents not known yet, their loose objects read and
// counted on several threads: the first version looked at after opening reads
// every document once. A blob not read here (packed, damaged) is left to
// facts_ref, which reads it through libgit2 and reports what is wrong with it.
GitStatus learn_doc_facts(ProjectHistory& history, const git_oid& tree) {
  std::unordered_set<OidKey> seen;
  std::vector<git_oid> unknown;
  TRY(unknown_doc_blobs(history, tree, "", seen, unknown));
  if (unknown.size() < kFactsWorthThreads) return {};
  const Path objects = history.git_dir / "objects";
  // One slot for each blob, and each index writes only its own, so the workers need no lock.
  std::vector<std::optional<DocFacts>> learned(unknown.size());
  parallel_for(unknown.size(), std::min(available_threads(), kFactsThreads), [&](std::size_t i) {
    const std::optional<LooseObject> object = read_loose_object(*history.fs, objects, unknown[i]);
    if (object && object->type == GIT_OBJECT_BLOB) learned[i] = facts_of(object->data);
  });
  // The map is filled here, on the calling thread, because inserting from the workers would race.
  // Empty slots are skipped, which leaves those blobs unknown for facts_ref.
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    if (learned[i]) history.facts.emplace(oid_key(unknown[i]), std::move(*learned[i]));
  }
  return {};
}

}  // namespace

// Returns a copy, which stays valid whatever is later dropped from the map.
GitResult<DocFacts> doc_facts(ProjectHistory& history, const git_oid& blob) { return *TRY(facts_ref(history, blob)); }

namespace {

// The keys of the listings read of the tree and of every folder below it.
void listed_below(const ProjectHistory& history, const OidKey& tree, std::unordered_set<OidKey>& out) {
  const auto found = history.listings.find(tree);
  // Stops where a listing was never read, and also at a folder already collected, since equal
  // folders share one id and need only one visit.
  if (found == history.listings.end() || !out.insert(tree).second) return;
  for (const auto& folder : found->second->folders) listed_below(history, oid_key(folder.id), out);
}

}  // namespace

// Trims the maps of facts, document lists and listings to what the given tree uses; the version
// records stay. Without a document list for that tree it does nothing, so version_docs has to have
// run for it first.
void forget_other_versions(ProjectHistory& history, const git_oid& tree) {
  const OidKey key = oid_key(tree);
  const auto kept = history.doc_lists.find(key);
  if (kept == history.doc_lists.end()) return;
  std::unordered_set<OidKey> blobs;
  blobs.reserve(kept->second->size());
  for (const DocAtVersion& doc : *kept->second) blobs.insert(oid_key(doc.blob));
  // Kept are the blobs in the document list. Facts of files without an id, or left out as second
  // files with the same id, go too and are read again when next needed.
  std::erase_if(history.facts, [&](const auto& entry) { return !blobs.contains(entry.first); });
  std::erase_if(history.doc_lists, [&](const auto& entry) { return entry.first != key; });
  std::unordered_set<OidKey> folders;
  listed_below(history, key, folders);
  std::erase_if(history.listings, [&](const auto& entry) { return !folders.contains(entry.first); });
}

// Learning the facts comes first so that the walk in collect_docs finds them in the map instead of
// reading blobs one by one. The list is stored only when complete, and its order is that of the
// walk.
GitResult<std::shared_ptr<const std::vector<DocAtVersion>>> version_docs(ProjectHistory& history,
                                                                        const git_oid& tree) {
  const OidKey key = oid_key(tree);
  if (auto found = history.doc_lists.find(key); found != history.doc_lists.end()) return found->second;
  std::vector<DocAtVersion> all;
  TRY(learn_doc_facts(history, tree));
  TRY(collect_docs(history, tree, "", all));
  // A second file with an id already listed is left out: the first one found is the document.
  std::vector<char> first(all.size(), 0);
  {
    // The set holds views into the ids in `all`, so the choice is made in a pass of its own.
    // Moving the entries out while the set is alive would leave its views pointing at moved
    // strings.
    std::unordered_set<std::string_view> seen;
    seen.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) first[i] = seen.insert(all[i].id).second ? 1 : 0;
  }
  auto out = std::make_shared<std::vector<DocAtVersion>>();
  out->reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (first[i] != 0) out->push_back(std::move(all[i]));
  }
  std::shared_ptr<const std::vector<DocAtVersion>> shared = std::move(out);
  history.doc_lists.emplace(key, shared);
  return shared;
}

// None when the path is absent or names a folder, a link or anything else but a regular file;
// other failures come back as errors.
GitResult<std::optional<git_oid>> history_find_entry(ProjectHistory& history, const git_oid& tree_id,
                                                     std::string_view path) {
  git_tree* raw = nullptr;
  TRY(git_check(git_tree_lookup(&raw, history.repo.get(), &tree_id)));
  GitTree tree(raw);
  git_tree_entry* entry_raw = nullptr;
  // libgit2 wants a zero-terminated path, which a string_view does not promise.
  const std::string text(path);
  const int found = git_tree_entry_bypath(&entry_raw, tree.get(), text.c_str());
  if (found == GIT_ENOTFOUND) return std::optional<git_oid>();
  TRY(git_check(found));
  GitTreeEntry entry(entry_raw);
  if (!is_file_entry(entry.get())) return std::optional<git_oid>();
  return std::optional<git_oid>(*git_tree_entry_id(entry.get()));
}

// With a hint, the file at that path is tried first, which spares listing the whole version when
// the document has not moved. It is taken if its facts carry the id, without asking whether
// version_docs lists it. A wrong or outdated hint only costs the attempt.
GitResult<std::optional<FoundDoc>> history_find_doc(ProjectHistory& history, const git_oid& tree, std::string_view id,
                                                    std::optional<std::string_view> hint) {
  if (hint) {
    if (const auto blob = TRY(history_find_entry(history, tree, *hint))) {
      const DocFacts facts = TRY(doc_facts(history, *blob));
      if (facts.id && *facts.id == id) return std::optional<FoundDoc>(FoundDoc{{facts.id.value(), std::string(*hint), *blob}, facts});
    }
  }
  const auto docs = TRY(version_docs(history, tree));
  for (const DocAtVersion& doc : *docs) {
    if (doc.id == id) return std::optional<FoundDoc>(FoundDoc{doc, TRY(doc_facts(history, doc.blob))});
  }
  return std::optional<FoundDoc>();
}

// None means the version has no document with the id; a commit or blob that cannot be read is an
// error. The body is copied out, so the result does not depend on the local bytes.
GitResult<std::optional<std::string>> doc_body_at(ProjectHistory& history, const git_oid& commit,
                                                  std::string_view id) {
  const git_oid tree = TRY(commit_tree(history, commit));
  const auto found = TRY(history_find_doc(history, tree, id, std::nullopt));
  if (!found) return std::optional<std::string>();
  const std::string bytes = TRY(read_blob(history, found->doc.blob));
  return std::optional<std::string>(std::string(read_document_lenient(bytes).body));
}

// Lists regular files of any type, including those below dot folders that tree_listing passes
// over, with paths relative to the tree given.
GitResult<std::vector<VersionFile>> version_files(ProjectHistory& history, const git_oid& tree_id) {
  git_tree* raw = nullptr;
  TRY(git_check(git_tree_lookup(&raw, history.repo.get(), &tree_id)));
  GitTree tree(raw);
  std::vector<VersionFile> out;
  WalkState state{&out};
  TRY(git_check(git_tree_walk(tree.get(), GIT_TREEWALK_PRE, walk_file, &state)));
  return out;
}

// Gives the same list as version_files without reading the tree's folders, but only when the index
// stands for exactly this tree. None means it does not, or could not be read, and the caller has
// to go another way.
std::optional<std::vector<VersionFile>> index_files_of_tree(ProjectHistory& history, const git_oid& tree) {
  git_index* raw = nullptr;
  if (git_repository_index(&raw, history.repo.get()) < 0) return std::nullopt;
  GitIndex index(raw);
  // With the index's tree cache whole this reads the cached id and writes nothing;
  // otherwise the trees it writes are the index's own, already stored or new.
  git_oid held;
  // An index with unresolved conflicts cannot be written as a tree, so it ends here as well and
  // none of its conflict entries reach the list.
  if (git_index_write_tree(&held, index.get()) < 0 || git_oid_equal(&held, &tree) == 0) return std::nullopt;
  const std::size_t count = git_index_entrycount(index.get());
  std::vector<VersionFile> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const git_index_entry* entry = git_index_get_byindex(index.get(), i);
    if (entry == nullptr) return std::nullopt;
    // The same choice as is_file_entry makes for trees: links and submodules are passed over.
    if (entry->mode != GIT_FILEMODE_BLOB && entry->mode != GIT_FILEMODE_BLOB_EXECUTABLE) continue;
    const std::string_view path = entry->path;
    if (!is_valid_utf8(path)) continue;
    out.push_back(VersionFile{std::string(path), entry->id});
  }
  // The index orders paths as the tree's pre-order walk does.
  return out;
}

// Sums the documents under "manuscript/" only. version_docs has normally left their facts in the
// map, so the loop seldom reads a blob. A file left out for a repeated id is not counted twice.
GitResult<Counts> version_counts(ProjectHistory& history, const git_oid& tree) {
  Counts total;
  const auto docs = TRY(version_docs(history, tree));
  for (const DocAtVersion& doc : *docs) {
    // Unlike the research prefix, this one minds the case: "Manuscript/a.md" is not counted.
    if (!doc.path.starts_with("manuscript/")) continue;
    const DocFacts* facts = TRY(facts_ref(history, doc.blob));
    total.words += facts->counts.words;
    total.chars += facts->counts.chars;
  }
  return total;
}

// Staged, unstaged and untracked changes all count, and ignored files do not. The status list is
// built in full before the loop, so stopping at the first entry saves little: the cost is the
// comparison itself.
GitResult<bool> work_tree_has_changes(ProjectHistory& history) {
  git_status_options options = GIT_STATUS_OPTIONS_INIT;
  options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS |
                  GIT_STATUS_OPT_EXCLUDE_SUBMODULES;
  git_status_list* raw = nullptr;
  TRY(git_check(git_status_list_new(&raw, history.repo.get(), &options)));
  GitStatusList list(raw);
  const std::size_t count = git_status_list_entrycount(list.get());
  for (std::size_t i = 0; i < count; ++i) {
    const git_status_entry* entry = git_status_byindex(list.get(), i);
    if (entry != nullptr && (entry->status & GIT_STATUS_IGNORED) == 0) return true;
  }
  return false;
}

AppError unknown_version_error() { return AppError::not_found("that version"); }

// A short text is padded, not looked up as an abbreviation: "ab12" becomes "ab12" and 36 zeros.
// Success means only that the text is well formed; whether such a commit exists is for
// commit_exists to tell.
Result<git_oid> parse_version_id(std::string_view text) {
  // An empty text is no version, not the id of zeros it would pad to.
  if (text.empty() || text.size() > GIT_OID_HEXSZ) return unknown_version_error();
  std::string full(text);
  for (char c : full) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return unknown_version_error();
  }
  full.append(GIT_OID_HEXSZ - full.size(), '0');
  git_oid id;
  if (git_oid_fromstr(&id, full.c_str()) < 0) return unknown_version_error();
  return id;
}

}  // namespace vorin

#pragma once
// Reading the history: a commit back as a version, the documents a version
// holds with what their files say, a document's text at a version, the files
// of a version, and whether the work tree holds changes no version has.
// Every function runs with the history lock held and fills the caches of the
// ProjectHistory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/history/git_error.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

struct DocAtVersion {
  std::string id;
  std::string path;
  git_oid blob{};
};

struct FoundDoc {
  DocAtVersion doc;
  DocFacts facts;
};

struct VersionFile {
  std::string path;
  git_oid blob{};
};

GitResult<CachedVersion> read_version(ProjectHistory& history, const git_oid& commit);
// The version as the project listing shows it: delta against its first parent.
GitResult<Version> list_version(ProjectHistory& history, const git_oid& commit);
Version version_of(const CachedVersion& cached);
CountsDelta counts_delta(const Counts& now, const Counts& before);

// None when HEAD does not name a commit (no version yet).
std::optional<git_oid> history_head_commit(ProjectHistory& history);
// HEAD back to the first commit along first parents.
GitResult<std::vector<git_oid>> first_parent_chain(ProjectHistory& history);
bool commit_exists(ProjectHistory& history, const git_oid& commit);
GitResult<git_oid> commit_tree(ProjectHistory& history, const git_oid& commit);

GitResult<DocFacts> doc_facts(ProjectHistory& history, const git_oid& blob);
// What the history read of versions other than the tree's (the facts of blobs it
// does not hold, the document lists of other trees, the listings of folders it
// does not hold) forgotten, to be read again
// when asked: after a version that changed most of the book, which doubles them.
void forget_other_versions(ProjectHistory& history, const git_oid& tree);
GitResult<std::shared_ptr<const std::vector<DocAtVersion>>> version_docs(ProjectHistory& history,
                                                                        const git_oid& tree);
GitResult<std::optional<FoundDoc>> history_find_doc(ProjectHistory& history, const git_oid& tree,
                                                    std::string_view id, std::optional<std::string_view> hint);
GitResult<std::optional<std::string>> doc_body_at(ProjectHistory& history, const git_oid& commit,
                                                  std::string_view id);
// Every file of the tree, in pre-order.
GitResult<std::vector<VersionFile>> version_files(ProjectHistory& history, const git_oid& tree);
// The same files read from the index, where the index is known to hold exactly
// the tree (its cached tree id is that tree's, as after a version was made from
// it); none where it is not known to, and the tree is to be walked.
std::optional<std::vector<VersionFile>> index_files_of_tree(ProjectHistory& history, const git_oid& tree);
GitResult<std::string> read_blob(ProjectHistory& history, const git_oid& blob);
// The blob at a path of a tree; none when there is no file there.
GitResult<std::optional<git_oid>> history_find_entry(ProjectHistory& history, const git_oid& tree,
                                                     std::string_view path);
GitResult<Counts> version_counts(ProjectHistory& history, const git_oid& tree);
GitResult<bool> work_tree_has_changes(ProjectHistory& history);

// A version id text read as libgit2 reads a hexadecimal id (a shorter text
// is filled up with zeros); not_found "that version" otherwise.
Result<git_oid> parse_version_id(std::string_view text);
AppError unknown_version_error();

}  // namespace vorin

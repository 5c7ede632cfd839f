#pragma once
// Replacing across documents in two steps: the preview (a search whose hits
// carry their replacements) and the apply, which reads every document again,
// replaces each chosen hit that is still in its place, and brackets the writes
// with a checkpoint before ("before_replace") and a version after (kind
// "replace"). Also the assistant's apply of whole new bodies, guarded by the
// bodies' base hashes, between a "before_apply" checkpoint and an "apply"
// version.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/open_project.hpp"
#include "core/search/search_project.hpp"
#include "core/search/search_records.hpp"

namespace vorin {

// The hits to apply, per document (in binder order) with their fields' hits
// in field and text order, and the number of chosen hits no longer found.
struct ReplaceHits {
  std::vector<DocFieldHits> docs;
  std::uint32_t count = 0;
  std::uint32_t skipped = 0;
};

// Under the project lock: the scope's documents reloaded from their files,
// searched with no limit, and the hits kept that a reference names (every hit
// without references).
Result<ReplaceHits> replace_collect_hits(ProjectState& state, const SearchQuery& query, const std::string& replacement,
                                         const std::optional<std::vector<HitRef>>& refs);

// The text with each hit's byte range replaced by its replacement (by nothing
// without one); the hits are in text order and do not overlap.
std::string apply_replacements(std::string_view text, std::span<const SearchHit> hits);
// The size of what apply_replacements gives, without making it.
std::uint64_t replaced_size(std::string_view text, std::span<const SearchHit> hits);

Result<SearchResults> replace_preview(OpenProject& project, const SearchQuery& query, const std::string& replacement);

// The search of the open project, at most kSearchHitLimit hits, under the project lock.
Result<SearchResults> search(OpenProject& project, const SearchQuery& query);

// `hits` none replaces every current hit.
Result<ReplaceResult> replace_apply(OpenProject& project, const SearchQuery& query, const std::string& replacement,
                                    const std::optional<std::vector<HitRef>>& hits);

// One new body for the assistant's apply: the document, the content hash of
// the body the text was made from, and the text.
struct ApplyItem {
  std::string id;
  std::string base_hash;
  std::string body;
};

// Without an origin no versions are made.
struct ApplyLabel {
  std::optional<std::string> origin;
  std::optional<std::string> title;
};

struct ApplyOutcome {
  std::vector<DocChange> changed;
  std::optional<Version> checkpoint;
  std::optional<Version> version;
};

struct ApplyOneOutcome {
  std::optional<DocChange> changed;
  std::optional<Version> checkpoint;
  std::optional<Version> version;
};

Result<ApplyOutcome> apply_new_bodies(OpenProject& project, std::span<const ApplyItem> items, const ApplyLabel& label);
Result<ApplyOneOutcome> apply_new_body(OpenProject& project, std::string_view id, std::string_view base_hash,
                                       std::string_view body, const ApplyLabel& label);

}  // namespace vorin

#pragma once
// The `family` lists of character entries changed in their files: links added
// to an entry, ties between two entries removed. The list's line is edited in
// place where the file allows and read back; otherwise the front matter is
// written whole. Every function here runs under the project lock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/codex/family_link.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// The path of the live character entry `id`; `not_found` for an unknown id,
// `invalid` "<id> is not a character entry" for anything else.
Result<std::string> character_entry_path(const ProjectState& state, std::string_view id);

// The links of the entry at `path`; none when its front matter does not read.
Result<std::optional<std::vector<FamilyLink>>> read_entry_family_links(const ProjectState& state,
                                                                       std::string_view path);

// Adds the links the entry does not hold yet, after its own; writes nothing
// when it holds them all. `busy` when another program kept changing the file.
Status add_family_links(ProjectState& state, std::string_view id, const std::vector<FamilyLink>& links);

// What a change of an entry's list came to. The change is made only over the
// text it was computed from; a file saved by another program meanwhile is read
// again and the change made anew on what it holds, and when the file changed
// under every try the entry is left as the other program saved it.
enum class FamilyListWrite { written, nothing_to_write, changed_outside };

// As add_family_links, answering changed_outside instead of `busy`.
Result<FamilyListWrite> add_family_links_unless_changed(ProjectState& state, std::string_view id,
                                                        const std::vector<FamilyLink>& links);

// Whether the link is a tie with `other` of the relation (or of its inverse);
// with no relation, any tie with `other`.
bool is_family_tie(const FamilyLink& link, std::string_view other, std::optional<FamilyRelation> relation);

// Removes the entry's ties with `other`; writes nothing when it has none.
Status remove_family_ties(ProjectState& state, std::string_view id, std::string_view other,
                          std::optional<FamilyRelation> relation);

}  // namespace vorin

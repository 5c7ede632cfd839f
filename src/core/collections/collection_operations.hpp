#pragma once
// The collections of the open project ("collections.yaml") and the custom
// field definitions of its project file.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/collections/collection_records.hpp"
#include "core/collections/field_def.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_info.hpp"

namespace vorin {

// The collections of every readable entry in file order; an unreadable file
// (logged) gives none. The caller holds the project lock.
Result<std::vector<Collection>> collections_load(ProjectState& state);

Result<std::vector<Collection>> collections_list(OpenProject& project);
Result<CollectionSaved> collection_save(OpenProject& project, const Collection& collection);
Result<std::vector<Collection>> collection_delete(OpenProject& project, std::string_view id);

// The documents of the saved collection, in order. The caller holds the project lock.
Result<std::vector<std::string>> collection_eval_by_id(ProjectState& state, std::string_view id);
Result<std::vector<std::string>> collection_eval(OpenProject& project, std::string_view id);
Result<std::vector<std::string>> collection_preview(OpenProject& project, const SmartQuery& query);

// Replaces the custom field definitions of the project file.
Result<ProjectInfo> fields_set(OpenProject& project, const std::vector<FieldDef>& fields);

}  // namespace vorin

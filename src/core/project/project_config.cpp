/*
 * Builds the starting configuration: the given id and title, three plain labels, four plain
 * statuses, and the struct's own defaults for the rest.
 */
#include "core/project/project_config.hpp"

namespace vorin {

ProjectConfig new_project_config(std::string id, std::string title) {
  ProjectConfig config;
  config.id = std::move(id);
  config.title = std::move(title);
  for (const char* label : {"scene", "chapter", "interlude"}) config.labels.push_back({false, label, {}, {}, {}});
  for (const char* status : {"todo", "draft", "revised", "done"})
    config.statuses.push_back({false, status, {}, {}, {}});
  return config;
}

}  // namespace vorin

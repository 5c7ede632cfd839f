/*
 * Holds a project's settings as one plain value and gives the table that maps its members to JSON
 * keys. The table is written by hand, so a new member reaches the JSON only once it is added to
 * json_form as well as to the struct.
 */
#pragma once
// ProjectInfo: the project's settings as the front end sees them.

#include <optional>
#include <string>
#include <vector>

#include "core/counts/targets.hpp"
#include "core/project/codex_kind_def.hpp"
#include "core/project/field_def_record.hpp"
#include "core/project/plot_config.hpp"
#include "core/project/tag_def.hpp"
#include "base/json_form.hpp"

namespace vorin {

struct ProjectInfo {
  std::string id;
  std::string title;
  std::uint32_t format = 1;
  std::string root;
  std::string lang;
  Targets targets;
  std::vector<TagDef> labels;
  std::vector<TagDef> statuses;
  std::vector<FieldDef> fields;
  std::vector<PlotlineDef> plotlines;
  std::optional<std::string> logline;
  std::optional<std::string> synopsis;
  PlotConfig plot;
  std::vector<CodexKindDef> codex_kinds;

  // Compares member by member, so every member type needs its own equality. The defaulted
  // comparison of ProjectSnapshot builds on this one.
  bool operator==(const ProjectInfo&) const = default;
};

// Selected by overload on the tag type. Unlike the optional `open` of ProjectSnapshot, `logline`
// and `synopsis` are not marked omit_when_absent here.
constexpr auto json_form(JsonFormOf<ProjectInfo>) {
  return json_record("ProjectInfo", json_field("id", &ProjectInfo::id), json_field("title", &ProjectInfo::title),
                     json_field("format", &ProjectInfo::format), json_field("root", &ProjectInfo::root),
                     json_field("lang", &ProjectInfo::lang), json_field("targets", &ProjectInfo::targets),
                     json_field("labels", &ProjectInfo::labels), json_field("statuses", &ProjectInfo::statuses),
                     json_field("fields", &ProjectInfo::fields), json_field("plotlines", &ProjectInfo::plotlines),
                     json_field("logline", &ProjectInfo::logline), json_field("synopsis", &ProjectInfo::synopsis),
                     json_field("plot", &ProjectInfo::plot), json_field("codex_kinds", &ProjectInfo::codex_kinds));
}

}  // namespace vorin

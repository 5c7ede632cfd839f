#pragma once
// ProjectInfo: the project's settings as the front end sees them, with the
// JSON forms of the settings records inside it that have none of their own yet.

#include <optional>
#include <string>
#include <vector>

#include "core/counts/targets.hpp"
#include "core/project/codex_kind_def.hpp"
#include "core/project/field_def.hpp"
#include "core/project/plot_config.hpp"
#include "core/project/tag_def.hpp"
#include "platform/json/json_form.hpp"

namespace vorin {

constexpr auto json_form(JsonFormOf<CountUnit>) { return json_enum<CountUnit>("words", "chars"); }

constexpr auto json_form(JsonFormOf<Targets>) {
  return json_record("Targets", json_field("project", &Targets::project), json_field("session", &Targets::session),
                     json_field("unit", &Targets::unit));
}

constexpr auto json_form(JsonFormOf<TagDef>) {
  return json_record("TagDef", json_field("id", &TagDef::id), json_field("name", &TagDef::name),
                     json_field("color", &TagDef::color));
}

constexpr auto json_form(JsonFormOf<FieldType>) {
  return json_enum<FieldType>("text", "number", "date", "choice", "sort-key", "plotlines", "codex-ref");
}

constexpr auto json_form(JsonFormOf<FieldDef>) {
  return json_record("FieldDef", json_field("key", &FieldDef::key), json_field("name", &FieldDef::name),
                     json_field("type", &FieldDef::type), json_field("options", &FieldDef::options),
                     json_field("reserved", &FieldDef::reserved));
}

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

  bool operator==(const ProjectInfo&) const = default;
};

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

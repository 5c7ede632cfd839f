/*
 * Answers two queries over a project view as JSON: the entries, optionally of one kind, and a
 * single entry looked up by id. The single answer starts from the same object as a list element
 * and adds the body, family, fields and link. An unknown kind or an id that matches nothing comes
 * back as a ToolError.
 */
#include "mcp/codex_tools.hpp"

#include "core/binder/kind_id.hpp"
#include "mcp/json_optional.hpp"
#include "mcp/record_json.hpp"

namespace vorin::mcp {

using nlohmann::json;

std::vector<std::string> entry_aliases(const CodexEntry& entry) {
  std::vector<std::string> texts;
  texts.reserve(entry.aliases.size());
  for (const auto& alias : entry.aliases) texts.push_back(alias.text);
  return texts;
}

json codex_list_entry(const ViewEntry& entry) {
  const CodexEntry& e = entry.entry;
  json answer = json::object();
  answer["aliases"] = entry_aliases(e);
  answer["id"] = e.id;
  answer["kind"] = entry_kind_name(e);
  answer["summary"] = text_or_null(e.summary);
  answer["title"] = e.title;
  return answer;
}

ToolResult<json> list_codex(const ProjectView& view, const json& arguments) {
  const auto kind = tool_arg_str(arguments, "kind");
  if (kind) {
    // A kind is accepted when it is one of these four, is used by an entry of the view, or passes
    // is_valid_kind_id. An accepted kind that no entry has gives an empty array, not an error.
    bool known = *kind == "character" || *kind == "place" || *kind == "item" || *kind == "lore";
    for (std::size_t i = 0; !known && i < view.entries.size(); ++i) known = entry_kind_name(view.entries[i].entry) == *kind;
    if (!known && !is_valid_kind_id(*kind)) return ToolError{"unknown kind: " + *kind};
  }
  json answer = json::array();
  for (const auto& entry : view.entries) {
    if (kind && entry_kind_name(entry.entry) != *kind) continue;
    answer.push_back(codex_list_entry(entry));
  }
  return answer;
}

ToolResult<json> read_codex(const ProjectView& view, const json& arguments) {
  const std::string id = TRY(required_tool_arg(arguments, "id"));
  for (const auto& entry : view.entries) {
    const CodexEntry& e = entry.entry;
    if (e.id != id) continue;
    json answer = codex_list_entry(entry);
    // Starting from an empty array, and below from an empty object, makes an entry without links
    // or meta answer [] and {} instead of null.
    json family = json::array();
    for (const auto& link : e.family) family.push_back(record_json(link));
    json fields = json::object();
    for (const auto& [key, value] : e.meta) fields[key] = value;
    answer["body"] = entry.body;
    answer["family"] = std::move(family);
    answer["fields"] = std::move(fields);
    answer["link"] = e.link;
    return answer;
  }
  return ToolError{"not found: " + id};
}

}  // namespace vorin::mcp

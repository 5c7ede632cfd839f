/*
 * Builds the tools/list answer from small schema functions. tool_catalogue pairs each schema with
 * a name and a description, and mcp_list_tools turns those pairs into records that share one set
 * of hints. Each schema sets additionalProperties to false, so a new argument has to be named here
 * before a validating client will send it.
 */
#include "mcp/tool_catalogue.hpp"

#include <cstdlib>

#include "base/log_line.hpp"

namespace vorin::mcp {
namespace {

using nlohmann::json;

// For tools without arguments. The properties value is spelled json::object() because a default
// json value would be written as null, not {}.
json empty_schema() {
  return json{{"type", "object"}, {"properties", json::object()}, {"additionalProperties", false}};
}

json search_schema() {
  json properties = json::object();
  // Only query is required. The limits and the default of 10 merely inform the client: nothing
  // here fills in or clamps a value.
  properties["query"] = json{{"type", "string"}};
  properties["kinds"] = json{{"type", "array"},
                             {"items", json{{"type", "string"}, {"enum", json::array({"scene", "codex", "lore", "memory"})}}}};
  properties["limit"] = json{{"type", "integer"}, {"minimum", 1}, {"maximum", 50}, {"default", 10}};
  return json{{"type", "object"},
              {"properties", properties},
              {"required", json::array({"query"})},
              {"additionalProperties", false}};
}

// No enum here, unlike the kinds of search, since the writer's own kinds cannot be listed in
// advance. Leaving kind out is allowed.
json kind_schema() {
  json kind = json{{"type", "string"},
                   {"description", "character, place, item, lore, or one of the writer's own kinds as list_codex prints it"}};
  return json{{"type", "object"}, {"properties", json{{"kind", kind}}}, {"additionalProperties", false}};
}

json memory_schema() {
  // A brace list whose items are all pairs starting with a string becomes an object, so the inner
  // one here is {"scene_id": ...} and not an array.
  return json{{"type", "object"},
              {"properties", json{{"scene_id", json{{"type", "string"}}}}},
              {"additionalProperties", false}};
}

}  // namespace

// The description goes on the id property, not on the schema itself.
json id_input_schema(const std::string& description) {
  return json{{"type", "object"},
              {"properties", json{{"id", json{{"type", "string"}, {"description", description}}}}},
              {"required", json::array({"id"})},
              {"additionalProperties", false}};
}

std::vector<ToolDescription> tool_catalogue() {
  return {
      {"list_scenes",
       "The manuscript's scenes in binder order: id, title, path, chapter, status, words, synopsis, plotlines, beat.",
       empty_schema()},
      {"read_scene", "One scene's frontmatter and text.", id_input_schema("The scene id")},
      {"search", "Full-text search (BM25) over scenes, Codex and Lore entries and the story memory.", search_schema()},
      {"list_codex", "The Codex and Lore entries: id, kind, title, aliases, summary.", kind_schema()},
      {"read_codex", "One Codex or Lore entry in full.", id_input_schema("The entry id")},
      {"read_memory",
       "The story memory: one scene's summary and facts, or every scene's summary. `stale`: the scene changed too much "
       "since for the summary to stand; `changed`: edited a little since (the summary still stands).",
       memory_schema()},
      {"outline", "The book's outline: title, logline, synopsis, folders, scenes, plotlines and structure.", empty_schema()},
      {"stats", "Word and character counts, per folder, and the targets.", empty_schema()},
  };
}

// A schema that is no object is a mistake in the program and not in the client's call, so it is
// logged and ends the process.
json mcp_tool_record(const ToolDescription& tool) {
  if (!tool.input_schema.is_object()) {
    log_line("mcp: tool schemas are objects");
    std::abort();
  }
  // The hints are fixed for the whole catalogue; a tool that writes would need its own.
  return json{{"name", tool.name},
              {"description", tool.description},
              {"inputSchema", tool.input_schema},
              {"annotations", json{{"readOnlyHint", true},
                                   {"destructiveHint", false},
                                   {"idempotentHint", true},
                                   {"openWorldHint", false}}}};
}

json mcp_list_tools() {
  json tools = json::array();
  for (const auto& tool : tool_catalogue()) tools.push_back(mcp_tool_record(tool));
  return json{{"tools", tools}};
}

}  // namespace vorin::mcp

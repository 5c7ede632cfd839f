#pragma once
// ProjectView: the snapshot of one project that the MCP tools read: settings,
// the manuscript's folders and scenes in binder order, the Codex and Lore
// entries, the ids in use. Built per tool call and dropped with it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/codex/codex_entry.hpp"
#include "core/counts/targets.hpp"
#include "core/project/plot_config.hpp"

namespace vorin::mcp {

struct ViewFolder {
  std::optional<std::size_t> parent;  // index into ProjectView::folders; none at the top level
  std::string title;
  std::optional<std::string> id;
  std::optional<std::string> synopsis;
  std::uint32_t depth = 0;  // 0 directly in manuscript/
};

struct ViewScene {
  std::optional<std::size_t> parent;
  std::string title;
  std::string path;  // project-relative, "/" separators, starting "manuscript"
  std::string body;
  std::optional<std::string> id;
  std::optional<std::string> status;
  std::optional<std::string> synopsis;
  std::string front_matter_yaml;  // the text between the fences; empty when none

  // The whole front matter as JSON ({} when there is none or it does not
  // convert), made on first use: most calls never need it.
  const nlohmann::json& front_matter() const;

 private:
  mutable std::optional<nlohmann::json> front_matter_;
};

struct ViewEntry {
  CodexEntry entry;  // id (always valid), kind, title, path, aliases, summary, family, fields (meta), link ...
  std::string body;
};

struct ProjectView {
  std::string root;
  std::string title;
  std::vector<PlotlineDef> plotlines;
  PlotConfig plot;
  std::vector<ViewFolder> folders;
  std::vector<ViewScene> scenes;
  std::vector<ViewEntry> entries;
  std::optional<std::string> logline;
  std::optional<std::string> synopsis;
  std::set<std::string> known_ids;
  Targets targets;
};

// "character", "place", "item", "lore", or the custom kind's name ("custom" when it has none).
std::string entry_kind_name(const CodexEntry& entry);

// The value of `beat` in the front matter's `meta` mapping when it is text.
std::optional<std::string> view_scene_beat(const ViewScene& scene);
// The text items of `plotlines` in the front matter's `meta` mapping when it is a list.
std::vector<std::string> view_scene_plotlines(const ViewScene& scene);

}  // namespace vorin::mcp

#pragma once
// How a writer's own AI client starts the read-only MCP server on the open
// project: where the server program is, whether it is there, and three
// ready-made texts to paste (a Claude Desktop JSON block, a Claude Code
// command line and a Codex TOML block). Nothing is written or run.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_form.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct AiMcpInfo {
  std::string exe;
  bool exists = false;
  std::optional<std::string> project;
  std::string claude_desktop;
  std::string claude_code;
  std::string codex;
  bool operator==(const AiMcpInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<AiMcpInfo>) {
  return json_record("AiMcpInfo", json_field("exe", &AiMcpInfo::exe), json_field("exists", &AiMcpInfo::exists),
                     json_field("project", &AiMcpInfo::project),
                     json_field("claude_desktop", &AiMcpInfo::claude_desktop),
                     json_field("claude_code", &AiMcpInfo::claude_code), json_field("codex", &AiMcpInfo::codex));
}

inline constexpr std::string_view kMcpProgramName = "vorin-mcp";
inline constexpr std::string_view kProjectFolderPlaceholder = "<project folder>";

// One argument of a shell command line: in double quotes (a `"` as `\"`),
// or, when it holds `$`, a backquote, `\`, `!` or a line break, in single
// quotes (a `'` as `'\''`), so that pasting it runs nothing.
std::string shell_argument(std::string_view text);

// A TOML string: a literal string in single quotes when it holds no `'` and
// no control character but tab, else a basic string with escapes.
std::string toml_string(std::string_view text);

// The server beside the running program (`own_exe`, none when unknown: the
// bare name), and the texts for the open project's root (none: the
// "<project folder>" placeholder).
AiMcpInfo ai_mcp_info(ProjectFs& fs, const std::optional<std::filesystem::path>& own_exe,
                      const std::optional<std::filesystem::path>& project_root);

}  // namespace vorin

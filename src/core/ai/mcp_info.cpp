/*
 * Works out where the MCP server program should be and builds the three configuration texts from
 * that path and the project folder. Each text quotes the same two values by the rules of its own
 * format: JSON, shell or TOML.
 */
#include "core/ai/mcp_info.hpp"

#include "base/utf8.hpp"
#include "platform/json/json_string_escape.hpp"

namespace vorin {

namespace {

bool is_toml_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

std::string claude_desktop_text(std::string_view exe, std::string_view folder) {
  std::string text = "{\n  \"mcpServers\": {\n    \"vorin\": {\n      \"command\": ";
  text += json_string(exe);
  text += ",\n      \"args\": [";
  text += json_string(folder);
  text += "]\n    }\n  }\n}";
  return text;
}

}  // namespace

std::string shell_argument(std::string_view text) {
  const bool needs_single = text.find_first_of("$`\\!\n\r") != std::string_view::npos;
  std::string out;
  if (needs_single) {
    out.push_back('\'');
    for (const char c : text) {
      if (c == '\'') {
        // Inside single quotes a quote cannot be escaped, so it closes the string, adds an escaped
        // quote and opens a new one: it's $5 becomes 'it'\''s $5'.
        out += "'\\''";
      } else {
        out.push_back(c);
      }
    }
    out.push_back('\'');
    return out;
  }
  out.push_back('"');
  for (const char c : text) {
    // Only the double quote needs a backslash here, because text with "$", a backquote, "\" or "!"
    // took the other branch.
    if (c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string toml_string(std::string_view text) {
  bool basic = false;
  for (const char c : text) basic = basic || c == '\'' || is_toml_control(static_cast<unsigned char>(c));
  // A literal string takes no escapes, so backslashes stay as they are.
  if (!basic) return "'" + std::string(text) + "'";
  // A TOML basic string takes the escapes of a JSON string, and DEL escaped too.
  const std::string json = json_string(text);
  std::string out;
  for (const char c : json) {
    if (c == '\x7f') {
      out += "\\u007f";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

AiMcpInfo ai_mcp_info(ProjectFs& fs, const std::optional<std::filesystem::path>& own_exe,
                      const std::optional<std::filesystem::path>& project_root) {
  std::filesystem::path program(kMcpProgramName);
  if (own_exe && own_exe->has_parent_path()) program = own_exe->parent_path() / kMcpProgramName;
  AiMcpInfo info;
  info.exe = lossy_utf8(program.string());
  // A bare program name has no folder to look in, so exists stays false without a stat.
  if (program.has_parent_path()) {
    const auto entry = fs.stat(program);
    info.exists = entry.ok() && entry.value() && entry.value()->is_file;
  }
  if (project_root) info.project = lossy_utf8(project_root->string());
  // The placeholder goes into the texts only; info.project stays unset.
  const std::string folder = info.project.value_or(std::string(kProjectFolderPlaceholder));
  info.claude_desktop = claude_desktop_text(info.exe, folder);
  info.claude_code = "claude mcp add vorin -- " + shell_argument(info.exe) + " " + shell_argument(folder);
  info.codex = "[mcp_servers.vorin]\ncommand = " + toml_string(info.exe) + "\nargs = [" + toml_string(folder) + "]";
  return info;
}

}  // namespace vorin

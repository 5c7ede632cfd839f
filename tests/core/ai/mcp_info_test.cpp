// The three setup texts for AI clients: read back by the JSON and TOML
// readers of Python, and the command line run by a shell whose `claude`
// prints its arguments, for paths that would run a command if quoted wrong.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ai/mcp_info.hpp"
#include "core/files/disk_fs.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

// What the AI client would start: the program and its one argument.
struct Started {
  std::string program;
  std::string folder;
  bool operator==(const Started&) const = default;
};

// Used by the test library when a comparison fails. The brackets make spaces and line breaks at
// the ends of a path visible.
std::ostream& operator<<(std::ostream& out, const Started& s) { return out << "[" << s.program << "] [" << s.folder << "]"; }

// The arguments `claude` gets after "mcp add vorin --" when the shell runs the line.
Started run_claude_line(const std::string& line, const fs::path& cwd) {
  // A shell function named claude takes precedence over a program of that name, so the line runs
  // without starting a real client. Each argument is printed with an end mark on its own line,
  // because an argument may itself contain newlines.
  const std::string script = "cd '" + cwd.string() +
                             "' || exit 9\n"
                             "claude() { for a in \"$@\"; do printf '%s\\n--end--\\n' \"$a\"; done; }\n" +
                             line + "\n";
  ChildProcess shell("/bin/sh", {}, std::nullopt, {"-c", script});
  shell.close_input();
  std::vector<std::string> args;
  std::string current;
  bool first = true;
  // Puts the arguments together again from the lines. The path "/home/a/two\nlines" arrives as two
  // lines before its mark and is joined with a newline. The flag, not an empty string, tells the
  // first line, so an argument that begins with an empty line would keep it.
  for (const auto& out : shell.read_all()) {
    if (out == "--end--") {
      args.push_back(current);
      current.clear();
      first = true;
    } else {
      current += (first ? "" : "\n") + out;
      first = false;
    }
  }
  EXPECT_EQ(shell.wait(), 0);
  // Six is the four fixed words, the program and the folder. The count is checked before any
  // indexing, and a wrong one is returned as the program so that the caller's comparison fails and
  // shows it.
  if (args.size() != 6) return {"wrong count " + std::to_string(args.size()), ""};
  EXPECT_EQ((std::vector<std::string>{args[0], args[1], args[2], args[3]}),
            (std::vector<std::string>{"mcp", "add", "vorin", "--"}));
  return {args[4], args[5]};
}

// Python's own readers on the two configuration texts: "ok" or what differs.
std::string python_reads(const AiMcpInfo& info, const std::string& exe, const std::string& folder) {
  // The expected paths go in through standard input as JSON, not inside the script, so no quoting
  // done here can hide a mistake in the texts. Whole objects are compared, so an extra key fails
  // too.
  const std::string script =
      "import json, sys, tomllib\n"
      "d = json.load(sys.stdin)\n"
      "want = {'command': d['exe'], 'args': [d['folder']]}\n"
      "desktop = json.loads(d['desktop'])\n"
      "codex = tomllib.loads(d['codex'])\n"
      "bad = []\n"
      "if desktop != {'mcpServers': {'vorin': want}}: bad.append('json ' + repr(desktop))\n"
      "if codex != {'mcp_servers': {'vorin': want}}: bad.append('toml ' + repr(codex))\n"
      "print('; '.join(bad) or 'ok')\n";
  ChildProcess python("/usr/bin/python3", {}, std::nullopt, {"-c", script});
  const nlohmann::json input = {{"exe", exe}, {"folder", folder}, {"desktop", info.claude_desktop}, {"codex", info.codex}};
  python.write(input.dump());
  // json.load reads to the end of its input, so the script answers only after this; reading first
  // would wait for ever.
  python.close_input();
  const auto lines = python.read_all();
  python.wait();
  return lines.empty() ? "no answer" : lines.back();
}

TEST(AiMcpInfoTexts, ReadBackExactlyAndRunNothingWhenPasted) {
  TempDir dir;
  const auto disk = make_disk_fs();
  // The file that two of the folder names would create if the shell ran the command written in
  // them. It must be missing after every path.
  const std::string marker = (dir / "ran").string();
  const std::vector<std::string> folders = {
      "/home/a/My Book",
      "/home/a/Ann's \"Book\"",
      "/home/a/$(touch " + marker + ")",
      "/home/a/`touch " + marker + "`",
      "/home/a/trailing\\",
      "/home/a/bang!!/$HOME",
      "/home/a/two\nlines",
      "/home/a/tab\there",
      "/home/a/esc\x1b" "bell\x07",
      "/home/a/quote ' and \\ both",
      "/home/a/del\x7f",
  };
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder);
    const fs::path exe = fs::path(folder) / "bin" / "vorin";
    const AiMcpInfo info = ai_mcp_info(*disk, exe, fs::path(folder));
    // The program is looked for beside the running one: with "/home/a/My Book/bin/vorin" given,
    // the texts must name "/home/a/My Book/bin/vorin-mcp".
    const std::string program = folder + "/bin/vorin-mcp";
    EXPECT_EQ(info.exe, program);
    EXPECT_FALSE(info.exists);
    EXPECT_EQ(info.project, folder);
    EXPECT_EQ(python_reads(info, program, folder), "ok");
    // The path with the escape and bell characters is checked in the two configuration texts only.
    if (folder.find_first_of("\x1b\x07") == std::string::npos) {
      EXPECT_EQ(run_claude_line(info.claude_code, dir.path()), (Started{program, folder}));
    }
    EXPECT_FALSE(fs::exists(marker)) << info.claude_code;
    EXPECT_FALSE(info.claude_desktop.ends_with("\n"));
    EXPECT_TRUE(info.claude_desktop.ends_with("}"));
    EXPECT_TRUE(info.codex.ends_with("]"));
  }
}

TEST(AiMcpInfoTexts, KeepTheirPlainFormsForOrdinaryPaths) {
  TempDir dir;
  const auto disk = make_disk_fs();
  // Placed beside the given program, which is what turns exists to true.
  write_file(dir / "vorin-mcp", "#!/bin/sh\n");
  const AiMcpInfo info = ai_mcp_info(*disk, dir / "vorin", fs::path("/home/a/Ann's \"Book\""));
  const std::string exe = (dir / "vorin-mcp").string();
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.claude_desktop, "{\n  \"mcpServers\": {\n    \"vorin\": {\n      \"command\": \"" + exe +
                                     "\",\n      \"args\": [\"/home/a/Ann's \\\"Book\\\"\"]\n    }\n  }\n}");
  EXPECT_EQ(info.claude_code, "claude mcp add vorin -- \"" + exe + "\" \"/home/a/Ann's \\\"Book\\\"\"");
  // TOML's single quotes take a path as it stands but cannot hold a single quote. The folder has
  // one, so it goes into double quotes with its own double quotes escaped, while the program's
  // path keeps the plain form.
  EXPECT_EQ(info.codex, "[mcp_servers.vorin]\ncommand = '" + exe + "'\nargs = [\"/home/a/Ann's \\\"Book\\\"\"]");
}

TEST(AiMcpInfoTexts, WithoutAProjectOrAKnownProgramUseThePlaceholderAndTheBareName) {
  const auto disk = make_disk_fs();
  const AiMcpInfo info = ai_mcp_info(*disk, std::nullopt, std::nullopt);
  EXPECT_EQ(info.exe, "vorin-mcp");
  EXPECT_FALSE(info.exists);
  EXPECT_EQ(info.project, std::nullopt);
  EXPECT_EQ(info.claude_code, "claude mcp add vorin -- \"vorin-mcp\" \"<project folder>\"");
  EXPECT_EQ(info.codex, "[mcp_servers.vorin]\ncommand = 'vorin-mcp'\nargs = ['<project folder>']");
}

}  // namespace
}  // namespace vorin::test

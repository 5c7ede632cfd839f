// A hostile project folder: fixed folders and documents linked to a folder outside
// the project, links to /dev/zero, FIFOs where documents, templates and project
// files belong. Each case plants its trap in a copy of a small project, then
// `vorin-ipc` opens it and runs every built command once, and `vorin-mcp` serves
// it and runs every tool once. Nothing outside the project may change, no call may
// block (each answer and each exit is awaited for a bounded time), no answer may
// carry the outside text, and the case's own calls must answer as they truly went.
//
// To add a case, add a row to `kCases`: what it plants, whether the project still
// opens, and the calls whose answers it pins.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/command_names.hpp"
#include "support/child_process.hpp"
#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";
const std::string kMcp = std::string(VORIN_BIN_DIR) + "/vorin-mcp";

// The text of every file outside the project: no answer may ever carry it.
constexpr std::string_view kOutsideText = "outside-secret-text";
// How long one answer, or the end of a program, may take before it counts as blocked.
constexpr auto kBounded = 20s;

struct Places {
  fs::path project;
  fs::path outside;
};

// A call whose answer the case pins: "ok", or the error kind it must be. "{outside}"
// in its arguments stands for the outside folder.
struct PinnedCall {
  std::string cmd;
  json args;
  std::string answer;  // "ok", or an error kind ("io", "invalid", ...)
};

struct HostileCase {
  std::string what;
  std::function<void(const Places&)> plant;
  bool opens = true;  // vorin-ipc opens the project
  std::vector<PinnedCall> calls = {};
  bool served = true;  // vorin-mcp serves it (it shows a folder it cannot list as empty)
};

// Replaces the project's folder (made if missing) by a link to a folder outside.
void link_folder_outside(const Places& p, const std::string& rel) {
  fs::remove_all(p.project / rel);
  fs::create_directories((p.project / rel).parent_path());
  const fs::path target = p.outside / ("linked-" + fs::path(rel).filename().string());
  fs::create_directories(target / "sub");
  test::write_file(target / "a.md", "---\nid: outa\ntitle: Out\n---\n" + std::string(kOutsideText) + "\n");
  test::write_file(target / "sub" / "b.md", std::string(kOutsideText) + "\n");
  test::write_file(target / "_folder.yaml", "id: outf\ntitle: " + std::string(kOutsideText) + "\n");
  fs::create_symlink(target, p.project / rel);
}

void make_fifo(const fs::path& path) {
  fs::create_directories(path.parent_path());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void link_to(const fs::path& target, const fs::path& link) {
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
}

const std::vector<HostileCase> kCases = {
    {"the manuscript linked outside", [](const Places& p) { link_folder_outside(p, "manuscript"); }, false, {}, true},
    {"the trash linked outside", [](const Places& p) { link_folder_outside(p, "trash"); }, true,
     {{"trash_empty", json::object(), "ok"}, {"node_trash", {{"id", "prologue"}}, "io"}}},
    {"the research folder linked outside", [](const Places& p) { link_folder_outside(p, "research"); }},
    {"the templates folder linked outside", [](const Places& p) { link_folder_outside(p, "templates"); }, true,
     {{"template_save", {{"from", "prologue"}, {"title", "Kept"}}, "io"}}},
    {"a codex kind folder linked outside", [](const Places& p) { link_folder_outside(p, "codex/characters"); }},
    {"the program's folder linked outside", [](const Places& p) { link_folder_outside(p, ".vorin"); }, true,
     {{"recovery_save", {{"id", "prologue"}, {"title", "Prologue"}, {"body", "unsaved"}}, "io"}}},
    {"the pictures folder linked outside", [](const Places& p) { link_folder_outside(p, "_assets"); }},
    {"documents and templates linked outside and to /dev/zero",
     [](const Places& p) {
       link_folder_outside(p, "elsewhere");  // the outside files the links name
       fs::remove(p.project / "elsewhere");
       const fs::path file = p.outside / "linked-elsewhere" / "a.md";
       link_to(file, p.project / "manuscript" / "linked.md");
       link_to(file, p.project / "trash" / "linked.md");
       link_to(file, p.project / "codex" / "characters" / "linked.md");
       link_to(file, p.project / "templates" / "linked.md");
       link_to(file, p.project / "research" / "linked.md");
       link_to("/dev/zero", p.project / "manuscript" / "zero.md");
       link_to("/dev/zero", p.project / "templates" / "zero.md");
       link_to("/dev/zero", p.project / "codex" / "characters" / "zero.md");
       link_to("/dev/zero", p.project / "collections.yaml");
     },
     true,
     {{"trash_empty", json::object(), "ok"}, {"templates_list", json::object(), "ok"}}},
    {"FIFOs as documents, templates and project files",
     [](const Places& p) {
       make_fifo(p.project / "manuscript" / "fifo.md");
       make_fifo(p.project / "manuscript" / "part-one" / "fifo.md");
       make_fifo(p.project / "trash" / "fifo.md");
       make_fifo(p.project / "codex" / "characters" / "fifo.md");
       make_fifo(p.project / "templates" / "fifo.md");
       make_fifo(p.project / "research" / "fifo.md");
       make_fifo(p.project / "collections.yaml");
       make_fifo(p.project / "manuscript" / "_folder.yaml.fifo.md");
     },
     true,
     {{"trash_empty", json::object(), "ok"}, {"templates_list", json::object(), "ok"}}},
    {"pictures picked outside: a FIFO, /dev/zero and a link to it",
     [](const Places& p) {
       make_fifo(p.outside / "fifo.png");
       link_to("/dev/zero", p.outside / "zero.png");
     },
     true,
     {{"asset_import", {{"path", "{outside}/fifo.png"}}, "io"},
      {"asset_import", {{"path", "/dev/zero"}}, "io"},
      {"asset_import", {{"path", "{outside}/zero.png"}}, "io"}}},
    {"the project file a FIFO", [](const Places& p) {
       fs::remove(p.project / "vorin.yaml");
       make_fifo(p.project / "vorin.yaml");
     },
     false, {}, false},
    {"the project file a link to /dev/zero", [](const Places& p) {
       fs::remove(p.project / "vorin.yaml");
       link_to("/dev/zero", p.project / "vorin.yaml");
     },
     false, {}, false},
    {"the project file linked outside", [](const Places& p) {
       fs::copy_file(p.project / "vorin.yaml", p.outside / "vorin.yaml");
       fs::remove(p.project / "vorin.yaml");
       link_to(p.outside / "vorin.yaml", p.project / "vorin.yaml");
     },
     false, {}, false},
};

// One answer line; a failure when none comes within the bound.
std::string answer_within_bound(test::ChildProcess& child, const std::string& what, const json& id) {
  while (auto line = child.read_line(kBounded)) {
    const json message = json::parse(*line, nullptr, false);
    if (message.is_object() && message.contains("id") && message["id"] == id) return *line;
  }
  ADD_FAILURE() << what << ": no answer within the bound (blocked?)";
  return "";
}

// The error kind of an IPC answer, or "ok".
std::string answer_kind(const json& answer) {
  if (answer.contains("ok")) return "ok";
  if (answer["err"].is_object()) return answer["err"].value("kind", "?");
  return "rejected";
}

void run_ipc(const HostileCase& c, const Places& p, const test::TempDir& home) {
  test::ChildProcess ipc(kIpc, {"XDG_DATA_HOME=" + home.path().string(), "VORIN_PROFILE=", "HOSTNAME=testbox"});
  int id = 0;
  auto call = [&](const std::string& cmd, const json& args) {
    ++id;
    ipc.write(json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    const std::string line = answer_within_bound(ipc, cmd, id);
    EXPECT_EQ(line.find(kOutsideText), std::string::npos) << cmd << ": " << line;
    return json::parse(line.empty() ? "{}" : line);
  };
  const json opened = call("project_open", {{"path", p.project.string()}});
  ASSERT_EQ(answer_kind(opened) == "ok", c.opens) << opened.dump();
  for (const auto& pinned : c.calls) {
    std::string args = pinned.args.dump();
    for (std::size_t at; (at = args.find("{outside}")) != std::string::npos;) args.replace(at, 9, p.outside.string());
    const json answer = call(pinned.cmd, json::parse(args));
    EXPECT_EQ(answer_kind(answer), pinned.answer) << pinned.cmd << " " << args << ": " << answer.dump();
  }
  if (c.opens) {
    // Nothing the traps name became a node, and no pinned call lost a document.
    const std::string tree = call("binder_tree", json::object()).dump();
    for (const char* name : {"linked.md", "zero.md", "fifo.md", "outa"}) {
      EXPECT_EQ(tree.find(name), std::string::npos) << name;
    }
    EXPECT_NE(tree.find("\"prologue\""), std::string::npos);
  }
  for (const std::string_view name : command_names()) {
    if (name == "project_create" || name == "project_open" || name == "project_close") continue;
    call(std::string(name), json::object());
  }
  call("project_close", json::object());
  ipc.close_input();
  (void)ipc.read_all(kBounded);
  EXPECT_EQ(ipc.wait(kBounded), 0) << "vorin-ipc did not end within the bound";
}

// vorin-mcp on the same folder: the handshake, the tool list and every tool once.
void run_mcp(const HostileCase& c, const Places& p) {
  test::ChildProcess mcp(kMcp, {}, std::nullopt, {p.project.string()});
  int id = 0;
  auto request = [&](const std::string& method, const json& params) {
    ++id;
    mcp.write(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump() + "\n");
    const std::string line = answer_within_bound(mcp, method, id);
    EXPECT_EQ(line.find(kOutsideText), std::string::npos) << method << ": " << line;
    return json::parse(line.empty() ? "{}" : line);
  };
  if (c.served) {
    request("initialize", {{"protocolVersion", "2025-03-26"}, {"capabilities", json::object()},
                           {"clientInfo", {{"name", "t"}, {"version", "1"}}}});
    mcp.write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n");
    const json tools = request("tools/list", json::object());
    for (const auto& tool : tools["result"]["tools"]) {
      const std::string name = tool["name"];
      for (const json& arguments : {json::object(), json{{"id", "prologue"}}, json{{"query", "outside"}}}) {
        request("tools/call", {{"name", name}, {"arguments", arguments}});
      }
    }
  }
  mcp.close_input();
  (void)mcp.read_all(kBounded);
  EXPECT_EQ(mcp.wait(kBounded), c.served ? 0 : 2) << "vorin-mcp did not end as it should within the bound";
}

TEST(HostileFolder, NothingOutsideChangesNothingBlocksEveryAnswerIsTrue) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::TempDir home;
    Places p{test::copy_mcp_fixture(dir), dir / "outside"};
    fs::create_directories(p.outside);
    test::write_file(p.outside / "plain.md", std::string(kOutsideText) + "\n");
    c.plant(p);
    const std::string before = test::tree_fingerprint(p.outside);

    run_ipc(c, p, home);
    EXPECT_EQ(test::tree_fingerprint(p.outside), before) << "vorin-ipc changed the outside folder";
    run_mcp(c, p);
    EXPECT_EQ(test::tree_fingerprint(p.outside), before) << "vorin-mcp changed the outside folder";
  }
}

}  // namespace
}  // namespace vorin

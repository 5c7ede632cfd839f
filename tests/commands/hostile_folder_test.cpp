// A hostile project folder: fixed folders and documents linked to a folder outside
// the project, links to /dev/zero, FIFOs where documents, templates and project
// files belong. Each case plants its trap in a copy of a small project, then
// `vorin-ipc` opens it and runs every built command once, and `vorin-mcp` serves
// it and runs every tool once. Nothing outside the project may change, no call may
// block (each answer and each exit is awaited for a bounded time), no answer may
// carry the outside text, and the case's own calls must answer as they truly went.
//
// Odd names get the same treatment: placed by hand, a name the walk skips never
// becomes a node and a name it keeps does; given as a title, every node answered
// ok is in the next tree, `doc_read` finds it (before and after the project is
// opened again), and nothing arrives in ".vorin/conflicts". The last row plants
// every other row's traps in one project.
//
// To add a case, add a row to `kCases`: what it plants, whether the project still
// opens, the calls whose answers it pins, the planted documents that must be nodes,
// and the planted files that must keep their bytes.
// "{root}" in a pinned call's arguments stands for the manuscript's id, "{instance}" for the
// open's instance string.

#include <sys/stat.h>

#include <git2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/framework/command_names.hpp"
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
  std::vector<std::string> nodes = {};  // ids of planted documents that must be readable nodes
  // Planted files (relative to the project) that must hold their bytes through the
  // pinned calls and the next open; one not planted (its place taken) is not checked.
  std::vector<std::string> kept = {};
  // Whether the pinned answers hold beside every other trap too (the last row).
  bool pinned_with_every_trap = true;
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

// Whether a trap may go at `path`: nothing stands there and no folder above it is a
// link. Only the row that plants every trap at once meets a taken place; there the
// first trap planted at a place stays, and nothing is planted through a linked folder.
bool is_free_place(const fs::path& path) {
  if (fs::exists(fs::symlink_status(path))) return false;
  for (fs::path above = path.parent_path(); above != above.parent_path(); above = above.parent_path()) {
    if (fs::is_symlink(above)) return false;
  }
  return true;
}

void make_fifo(const fs::path& path) {
  if (!is_free_place(path)) return;
  fs::create_directories(path.parent_path());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void link_to(const fs::path& target, const fs::path& link) {
  if (!is_free_place(link)) return;
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Names a user or a sync tool may place, and titles that name files.
const std::string kNfdName = "Cafe\xCC\x81";                    // "e" + U+0301
const std::string kJoinedName = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";  // U+1F469 U+200D U+1F4BB
const std::string kLongStem = repeated("\xC3\xA9", 123) + "a";  // 247 bytes: "<stem>.md" is 250
const std::string kLongFolder = repeated("\xC3\xA9", 125);       // 250 bytes
const std::string kEmojiTitle = repeated("\xF0\x9F\x98\x80", 61);
const std::string kCjkTitle = repeated("\xE5\xAD\x97", 90);
const std::string kJoinedTitle = "Ada " + kJoinedName + " notes";

// A memory build that reads every scene's memory and stops before sending: no
// consent is given for the cloud provider, so no network is reached.
const json kBuildWithoutConsent = {
    {"model", {{"provider", "anthropic"}, {"model", "m"}}}, {"scope", "all"}, {"job", 1}};

// A document with its id, titled by its file name; the id must, or must not, show in the tree.
void plant_doc(const fs::path& path, const std::string& id) {
  if (!is_free_place(path)) return;
  fs::create_directories(path.parent_path());
  const std::string title = path.stem().string();
  test::write_file(path, "---\nid: " + id + "\ntitle: \"" + title + "\"\n---\nText of " + id + ".\n");
}

// A folder with its folder file and one document.
void plant_folder(const fs::path& path, const std::string& id) {
  fs::create_directories(path);
  test::write_file(path / "_folder.yaml", "id: " + id + "\ntitle: \"" + path.filename().string() + "\"\n");
  plant_doc(path / "inside.md", id + "-doc");
}

// A compile preset of the format with the scope.
json compile_preset(const std::string& format, json scope = {{"kind", "manuscript"}}) {
  return {{"format", format}, {"scope", std::move(scope)}, {"front_matter", true}, {"paragraphs", "spaced"},
          {"page", "a5"}, {"font", "Libertinus Serif"}, {"running_heads", false}, {"page_numbers", false}};
}

// Export settings with one preset per format.
json compile_settings() {
  json presets = json::array();
  for (const char* format : {"md", "html", "docx", "epub", "pdf"}) presets.push_back(compile_preset(format));
  return {{"author", "Ann"}, {"last", "md"}, {"presets", presets}};
}

// A name for the shortlist commands.
const json kShortlistName = json::parse(
    R"({"display":"Ann Lee","culture":"en","order":"given-family","gender":"f","parts":[)"
    R"({"kind":"given","text":"Ann","native":null,"culture":"en"},{"kind":"family","text":"Lee","culture":"en"}]})");

// A member of a family plan.
const json kSiblingMember = {{"role", "sibling"}, {"name", kShortlistName}};

// A search of every field of the manuscript for a plain text.
json search_query(const std::string& text) {
  return {{"text", text}, {"regex", false}, {"case", false}, {"whole_word", false},
          {"fields", {"title", "synopsis", "body"}}, {"scope", {{"kind", "manuscript"}}}};
}

// A history repository of the project holding one version of every file, as
// another copy of the program would have left it; false when a ".git" stands there.
bool make_history(const Places& p) {
  if (!is_free_place(p.project / ".git")) return false;
  git_libgit2_init();
  git_repository_init_options options = GIT_REPOSITORY_INIT_OPTIONS_INIT;
  options.initial_head = "main";
  git_repository* repo = nullptr;
  EXPECT_EQ(git_repository_init_ext(&repo, p.project.c_str(), &options), 0);
  git_index* index = nullptr;
  git_repository_index(&index, repo);
  git_index_add_all(index, nullptr, 0, nullptr, nullptr);
  git_index_write(index);
  git_oid tree_id;
  git_oid commit_id;
  git_index_write_tree(&tree_id, index);
  git_tree* tree = nullptr;
  git_tree_lookup(&tree, repo, &tree_id);
  git_signature* signature = nullptr;
  git_signature_new(&signature, "someone", "someone@device.invalid", 1700000000, 0);
  EXPECT_EQ(git_commit_create(&commit_id, repo, "HEAD", signature, signature, nullptr, "A version\n", tree, 0, nullptr), 0);
  git_signature_free(signature);
  git_tree_free(tree);
  git_index_free(index);
  git_repository_free(repo);
  git_libgit2_shutdown();
  return true;
}

// Moves a file of the project's history outside and leaves a link to it.
void link_history_file_outside(const Places& p, const std::string& rel) {
  const fs::path place = p.project / ".git" / rel;
  const fs::path target = p.outside / ("history-" + fs::path(rel).filename().string());
  fs::copy_file(place, target);
  fs::remove(place);
  fs::create_symlink(target, place);
}

// The loose object file of a blob of the project's history.
fs::path loose_object_of(const Places& p, const std::string& bytes) {
  git_oid id;
  git_odb_hash(&id, bytes.data(), bytes.size(), GIT_OBJECT_BLOB);
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &id);
  const std::string text(hex);
  return p.project / ".git" / "objects" / text.substr(0, 2) / text.substr(2);
}

HostileCase every_trap_at_once(const std::vector<HostileCase>& cases);

std::vector<HostileCase> with_every_trap_at_once(std::vector<HostileCase> cases) {
  cases.push_back(every_trap_at_once(cases));
  return cases;
}

const std::vector<HostileCase> kCases = with_every_trap_at_once({
    {"the manuscript linked outside", [](const Places& p) { link_folder_outside(p, "manuscript"); }, false, {}, true},
    {"the trash linked outside", [](const Places& p) { link_folder_outside(p, "trash"); }, true,
     {{"trash_empty", json::object(), "ok"}, {"node_trash", {{"id", "prologue"}}, "io"}}},
    {"the research folder linked outside", [](const Places& p) { link_folder_outside(p, "research"); }, true,
     {{"research_list", json::object(), "ok"},
      {"research_remove", {{"path", "research/a.md"}}, "not_found"},
      {"research_reveal", {{"path", "research/sub/b.md"}}, "not_found"},
      {"research_open", {{"path", "research/a.docx"}}, "not_found"},
      {"research_add", {{"name", "a.pdf"}, {"data", "JVBERi0="}}, "io"},
      {"research_note_create", {{"title", "Notes"}}, "io"},
      {"web_clip_text", {{"url", ""}, {"title", "Clip"}, {"text", "Words."}}, "io"},
      {"research_import", {{"paths", {"{outside}/plain.md"}}}, "io"}}},
    {"the templates folder linked outside", [](const Places& p) { link_folder_outside(p, "templates"); }, true,
     {{"template_save", {{"from", "prologue"}, {"title", "Kept"}}, "io"}}},
    {"a codex kind folder linked outside", [](const Places& p) { link_folder_outside(p, "codex/characters"); }, true,
     {{"codex_list", json::object(), "ok"}, {"codex_patterns", json::object(), "ok"},
      {"mentions", {{"entryId", "outa"}}, "not_found"},
      {"codex_create", {{"kind", "character"}, {"title", "Ann"}, {"aliases", json::array()}, {"template", ""}}, "io"},
      {"family_create", {{"plan", {{"person", {{"name", kShortlistName}}}, {"members", {kSiblingMember}}}}}, "io"},
      {"family_create", {{"plan", {{"person", {{"name", kShortlistName}, {"entry", "mara"}}}, {"members", {kSiblingMember}}}}},
       "not_found"},
      {"codex_family_link", {{"fromId", "outa"}, {"relation", "father"}, {"ofId", "mara"}}, "not_found"},
      {"codex_family_unlink", {{"aId", "outa"}, {"bId", "mara"}}, "not_found"}}},
    {"the custom kinds folder linked outside", [](const Places& p) { link_folder_outside(p, "codex/custom"); }, true,
     {{"codex_kind_create", {{"name", "Spells"}, {"color", "ai"}}, "ok"},
      {"codex_create", {{"kind", "custom"}, {"customKind", "spells"}, {"title", "Fire"}, {"aliases", json::array()}},
       "io"},
      {"codex_set", {{"id", "prologue"}, {"patch", {{"summary", "x"}}}}, "invalid"},
      {"codex_kind_delete", {{"id", "spells"}}, "ok"}}},
    {"the program's folder linked outside", [](const Places& p) { link_folder_outside(p, ".vorin"); }, true,
     {{"recovery_save", {{"id", "prologue"}, {"title", "Prologue"}, {"body", "unsaved"}}, "io"},
      {"names_shortlist", json::object(), "io"},
      {"names_shortlist_toggle", {{"name", kShortlistName}, {"on", true}}, "io"},
      {"conflicts_list", json::object(), "invalid"}}},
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
     {{"trash_empty", json::object(), "ok"}, {"templates_list", json::object(), "ok"},
      {"codex_list", json::object(), "ok"}, {"mentions", {{"entryId", "outa"}}, "not_found"},
      {"research_remove", {{"path", "research/linked.md"}}, "not_found"},
      {"research_reveal", {{"path", "research/linked.md"}}, "not_found"},
      {"search", {{"query", search_query("secret")}}, "ok"},
      {"replace_preview", {{"query", search_query("secret")}, {"replacement", "x"}}, "ok"},
      {"replace_apply", {{"query", search_query("secret")}, {"replacement", "x"}, {"hits", nullptr}}, "ok"},
      {"collections_list", json::object(), "io"},
      {"compile_config", json::object(), "ok"},
      // The scope's collection file is /dev/zero: refused before anything is written.
      {"compile", {{"preset", compile_preset("md", {{"kind", "collection"}, {"id", "c1"}})}, {"path", "{outside}/book.md"}}, "io"},
      {"compile", {{"preset", compile_preset("md")}, {"path", "{outside}/.."}},
       "invalid"},
      {"compile_reveal", {{"path", "/dev/zero"}}, "invalid"},
      {"compile_config_set", {{"config", compile_settings()}}, "ok"},
      {"collection_save", {{"collection", {{"id", ""}, {"name", "N"}, {"kind", "manual"}, {"color", "ai"},
                                           {"items", json::array()}}}}, "io"},
      {"collection_eval", {{"id", "c1"}}, "io"},
      {"collection_delete", {{"id", "c1"}}, "io"},
      // A linked document never becomes a scene or an entry, so no date is written through it.
      {"timeline_scene_set", {{"id", "outa"}, {"patch", {{"when", "1850"}}}}, "invalid"},
      {"timeline_codex_set", {{"id", "outa"}, {"patch", {{"born", "1800"}}}}, "not_found"}}},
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
       make_fifo(p.project / ".vorin" / "names-shortlist.yaml");
     },
     true,
     {{"trash_empty", json::object(), "ok"}, {"templates_list", json::object(), "ok"},
      {"names_shortlist", json::object(), "io"},
      {"names_shortlist_set", {{"names", json::array()}}, "io"},
      {"research_remove", {{"path", "research/fifo.md"}}, "not_found"},
      {"research_list", json::object(), "ok"},
      {"search", {{"query", search_query("Text")}}, "ok"},
      {"replace_apply", {{"query", search_query("lamp")}, {"replacement", "lantern"}, {"hits", nullptr}}, "ok"},
      {"collections_list", json::object(), "io"},
      {"collection_save", {{"collection", {{"id", ""}, {"name", "N"}, {"kind", "manual"}, {"color", "ai"},
                                           {"items", json::array()}}}}, "io"},
      {"collection_preview", {{"query", {{"text", "x"}, {"regex", false}, {"case", false}, {"scope", json::array()},
                                         {"filters", json::object()}}}}, "ok"}}},
    {"statistics logs as a FIFO, a link to /dev/zero and a link outside",
     [](const Places& p) {
       fs::create_directories(p.project / ".vorin" / "stats");
       make_fifo(p.project / ".vorin" / "stats" / "fifo.csv");
       link_to("/dev/zero", p.project / ".vorin" / "stats" / "zero.csv");
       test::write_file(p.outside / "log.csv", std::string(kOutsideText) + "\n");
       link_to(p.outside / "log.csv", p.project / ".vorin" / "stats" / "out.csv");
     },
     true,
     // (The logs themselves are read by stats_series: see the statistics commands' own test; with
     // the program's folder linked outside, as in the last row, the answers differ.)
     {{"session_status", {{"mode", "app_opened"}}, "ok"},
      {"targets_set", {{"targets", {{"project", 1000}, {"session", nullptr}, {"unit", "words"}}}}, "ok"},
      {"fields_set", {{"fields", json::array()}}, "invalid"}}},
    {"the timeline file as a FIFO", [](const Places& p) { make_fifo(p.project / "timeline.yaml"); }, true,
     {{"timeline_snapshot", json::object(), "io"},
      {"timeline_parse", {{"text", "5 March 1850"}}, "ok"},
      {"timeline_calendar_set", {{"calendar", {{"system", "hebrew"}}}}, "io"},
      // The dates are written; the answer's snapshot cannot read the events.
      {"timeline_scene_set", {{"id", "prologue"}, {"patch", {{"location", "The cape"}}}}, "io"},
      {"timeline_codex_set", {{"id", "tides"}, {"patch", {{"date", "1850"}}}}, "io"}}},
    {"the timeline file linked outside and to /dev/zero",
     [](const Places& p) {
       link_folder_outside(p, "elsewhere");
       fs::remove(p.project / "elsewhere");
       test::write_file(p.outside / "timeline.yaml", "events:\n  - { id: out, title: Out, when: 1850 }\n");
       link_to(p.outside / "timeline.yaml", p.project / "timeline.yaml");
     },
     true,
     {{"timeline_snapshot", json::object(), "io"},
      {"timeline_format", {{"calendar", {{"system", "gregorian"}}}, {"whens", {"1850"}}}, "ok"},
      {"timeline_presets", json::object(), "ok"}}},
    {"pictures picked outside: a FIFO, /dev/zero and a link to it",
     [](const Places& p) {
       make_fifo(p.outside / "fifo.png");
       link_to("/dev/zero", p.outside / "zero.png");
     },
     true,
     {{"asset_import", {{"path", "{outside}/fifo.png"}}, "io"},
      {"asset_import", {{"path", "/dev/zero"}}, "io"},
      {"asset_import", {{"path", "{outside}/zero.png"}}, "io"},
      // Picked research files: each a skip, nothing stored, nothing blocks.
      {"research_import", {{"paths", {"{outside}/fifo.png", "/dev/zero", "{outside}/zero.png"}}}, "ok"}}},
    {"a language pack picked outside: a FIFO, /dev/zero and a link to it; a FIFO and /dev/zero as its signature",
     [](const Places& p) {
       make_fifo(p.outside / "en-grammar_fifo.zip");
       link_to("/dev/zero", p.outside / "en-grammar_zero.zip");
       test::write_file(p.outside / "en-grammar_3.2.0.zip", "PK\x05\x06" + std::string(18, '\0'));
       make_fifo(p.outside / "en-grammar_3.2.0.zip.sig");
     },
     true,
     {{"pack_import", {{"id", "en-grammar"}, {"path", "{outside}/en-grammar_fifo.zip"}}, "io"},
      {"pack_import", {{"id", "en-grammar"}, {"path", "/dev/zero"}}, "io"},
      {"pack_import", {{"id", "en-grammar"}, {"path", "{outside}/en-grammar_zero.zip"}}, "io"},
      {"pack_import", {{"id", "en-grammar"}, {"path", "{outside}/en-grammar_3.2.0.zip"}}, "invalid"},
      {"pack_import", {{"id", "en-grammar"}, {"path", "{outside}/en-grammar_3.2.0.zip"}, {"signaturePath", "/dev/zero"}},
       "invalid"}}},
    {"theme files picked outside: a FIFO, /dev/zero, a link to it and a folder",
     [](const Places& p) {
       make_fifo(p.outside / "fifo.json");
       link_to("/dev/zero", p.outside / "zero.json");
       fs::create_directories(p.outside / "folder.json");
     },
     true,
     {{"theme_import", {{"path", "{outside}/fifo.json"}, {"replace", true}}, "invalid"},
      {"theme_import", {{"path", "/dev/zero"}, {"replace", true}}, "invalid"},
      {"theme_import", {{"path", "{outside}/zero.json"}, {"replace", true}}, "invalid"},
      {"theme_import", {{"path", "{outside}/folder.json"}, {"replace", true}}, "invalid"}}},
    {"revision rounds: a round folder linked outside, a FIFO round file, a FIFO and a link as baselines",
     [](const Places& p) {
       if (is_free_place(p.project / ".vorin" / "revisions" / "r1")) link_folder_outside(p, ".vorin/revisions/r1");
       make_fifo(p.project / ".vorin" / "revisions" / "r2" / "round.yaml");
       const fs::path r3 = p.project / ".vorin" / "revisions" / "r3";
       if (is_free_place(r3 / "round.yaml")) {
         fs::create_directories(r3);
         test::write_file(r3 / "round.yaml", "round: 3\nstarted: 2025-03-04T10:20:30+00:00\ndocs: 2\n");
       }
       make_fifo(r3 / "prologue.md");
       link_to(p.outside / "linked-r1" / "a.md", r3 / "other.md");
     },
     true,
     // Alone, every revision command answers "io" here; with ".vorin" linked outside as well
     // only the start still does, and the pass over every command covers the rest.
     {{"revision_start", json::object(), "io"}}},
    {"the history's folder linked outside", [](const Places& p) { link_folder_outside(p, ".git"); }, true,
     {{"history_status", json::object(), "ok"},
      {"history_checkpoint", {{"reason", "manual"}}, "io"},
      {"history_restore", {{"version", "00"}}, "io"}}},
    {"a .git file naming a repository outside", [](const Places& p) {
       if (!is_free_place(p.project / ".git")) return;
       fs::create_directories(p.outside / "repo");
       test::write_file(p.project / ".git", "gitdir: " + (p.outside / "repo").string() + "\n");
     }, true,
     {{"history_status", json::object(), "ok"}, {"history_snapshot", json::object(), "io"}}},
    {"the history's reflog, index, settings and branch linked to files outside",
     [](const Places& p) {
       if (!make_history(p)) return;
       test::write_file(p.outside / "diary.txt", "a user's own file\n");
       fs::remove(p.project / ".git" / "logs" / "HEAD");
       fs::create_symlink(p.outside / "diary.txt", p.project / ".git" / "logs" / "HEAD");
       for (const char* rel : {"index", "config", "refs/heads/main"}) link_history_file_outside(p, rel);
     },
     true,
     {{"history_status", json::object(), "ok"},
      {"history_checkpoint", {{"reason", "manual"}}, "io"},
      {"history_snapshot", json::object(), "io"}}},
    {"the history's reflog with a second name outside (a hard-link backup)",
     [](const Places& p) {
       if (!make_history(p)) return;
       fs::create_hard_link(p.project / ".git" / "logs" / "HEAD", p.outside / "backup-HEAD");
     },
     true,
     {{"history_status", json::object(), "ok"}, {"history_checkpoint", {{"reason", "manual"}}, "io"}}},
    {"the history's settings naming a folder outside as its work tree",
     [](const Places& p) {
       if (!make_history(p)) return;
       fs::create_directories(p.outside / "tree");
       test::write_file(p.outside / "tree" / "private.md", std::string(kOutsideText) + "\n");
       test::write_file(p.project / ".git" / "config", test::read_file(p.project / ".git" / "config") +
                                                          "[core]\n\tworktree = " + (p.outside / "tree").string() +
                                                          "\n\tbare = true\n");
     },
     true,
     // (Its versions record the project's own files: see the history's own tests. With ".git"
     // linked outside, as in the last row, the history is off, so only the status is pinned.)
     {{"history_status", json::object(), "ok"}}},
    {"a loose object of the history cut short",
     [](const Places& p) {
       if (!make_history(p)) return;
       const fs::path object = loose_object_of(p, test::read_file(p.project / "manuscript" / "prologue.md"));
       fs::permissions(object, fs::perms::owner_write, fs::perm_options::add);
       fs::resize_file(object, 10);
     },
     true,
     {{"history_snapshot", json::object(), "io"},
      {"binder_tree", json::object(), "ok"},
      {"doc_read", {{"id", "prologue"}}, "ok"}}},
    {"the history's work tree moved under it: every file touched, a kept document now a FIFO",
     [](const Places& p) {
       const fs::path moved = p.project / "manuscript" / "moved-away.md";
       if (!is_free_place(moved)) return;
       test::write_file(moved, "---\nid: movedaway\ntitle: Moved\n---\nGone since.\n");
       if (!make_history(p)) return;
       // Other times on every file than the index holds, as a copy of the folder leaves them:
       // the checkpoint reads the files again to match them with the index.
       const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(1);
       for (auto it = fs::recursive_directory_iterator(p.project); it != fs::recursive_directory_iterator(); ++it) {
         if (it->path().filename() == ".git") it.disable_recursion_pending();
         if (fs::is_regular_file(fs::symlink_status(it->path()))) fs::last_write_time(it->path(), earlier);
       }
       fs::remove(moved);
       make_fifo(moved);
     },
     true,
     {{"history_checkpoint", {{"reason", "manual"}}, "ok"}},
     true,
     {},
     {},
     false},
    {"a fresh lock of another program in the history",
     [](const Places& p) {
       if (make_history(p)) test::write_file(p.project / ".git" / "index.lock", "");
     },
     true,
     {{"history_checkpoint", {{"reason", "manual"}}, "io"}, {"history_snapshot", json::object(), "io"}}},
    {"the history's index cut short",
     [](const Places& p) {
       if (!make_history(p)) return;
       const std::string index = test::read_file(p.project / ".git" / "index");
       test::write_file(p.project / ".git" / "index", index.substr(0, index.size() / 2));
     },
     true,
     // (Made again from the latest version at open; with ".git" linked outside the history is off.)
     {{"history_status", json::object(), "ok"}}},
    {"an import source whose project file is a FIFO, and one whose picture is /dev/zero",
     [](const Places& p) {
       fs::create_directories(p.outside / "hostile.scriv");
       make_fifo(p.outside / "hostile.scriv" / "P.scrivx");
       fs::create_directories(p.outside / "zero.scriv");
       link_to("/dev/zero", p.outside / "zero.scriv" / "P.scrivx");
     },
     true,
     {{"import_project",
       {{"kind", "scrivener"}, {"source", "{outside}/hostile.scriv"}, {"dest", "{outside}/new"}, {"lang", "en"}},
       "io"},
      {"import_project",
       {{"kind", "scrivener"}, {"source", "{outside}/zero.scriv"}, {"dest", "{outside}/new"}, {"lang", "en"}},
       "io"}}},
    {"board files: a FIFO, a link outside, a link to /dev/zero and a huge file",
     [](const Places& p) {
       const fs::path boards = p.project / "codex" / "boards";
       make_fifo(boards / "fifo.canvas");
       test::write_file(p.outside / "outside.canvas",
                        "{\"nodes\":[{\"id\":\"n\",\"type\":\"text\",\"x\":0,\"y\":0,\"width\":1,\"height\":1,"
                        "\"text\":\"" + std::string(kOutsideText) + "\"}]}");
       link_to(p.outside / "outside.canvas", boards / "linked.canvas");
       link_to("/dev/zero", boards / "zero.canvas");
       if (is_free_place(boards / "huge.canvas")) {
         fs::create_directories(boards);
         fs::resize_file((test::write_file(boards / "huge.canvas", "{}"), boards / "huge.canvas"), 200ull * 1024 * 1024);
       }
     },
     true,
     {{"board_list", json::object(), "ok"},
      {"board_read", {{"id", "fifo"}}, "io"},
      {"board_read", {{"id", "linked"}}, "io"},
      {"board_read", {{"id", "zero"}}, "io"},
      {"board_read", {{"id", "huge"}}, "io"},
      {"board_save", {{"id", "linked"}, {"nodes", json::array()}, {"edges", json::array()}}, "io"},
      {"board_rename", {{"id", "linked"}, {"name", "Taken"}}, "io"}}},
    {"the boards folder linked outside", [](const Places& p) { link_folder_outside(p, "codex/boards"); }, true,
     {{"board_list", json::object(), "ok"},
      {"board_create", {{"name", "Plot"}, {"nodes", json::array()}, {"edges", json::array()}}, "io"}}},
    {"the conflict store: a kept copy linked outside, a FIFO copy, a copy whose file runs through a link",
     [](const Places& p) {
       const fs::path store = p.project / ".vorin" / "conflicts";
       if (!is_free_place(store / "through.syncthing.1714558500.theirs.md")) return;
       fs::create_directories(store);
       link_to(p.outside / "plain.md", store / "linked.syncthing.1714558500.theirs.md");
       link_to(p.outside, p.project / "manuscript" / "outdir");
       test::write_file(store / "through.syncthing.1714558500.theirs.md", "---\nid: t1\n---\ntheirs\n");
       test::write_file(store / "through.syncthing.1714558500.theirs.md.json",
                        R"({"path": "manuscript/outdir/plain.md", "source": "syncthing", )"
                        R"("found_at": "2024-05-01T10:15:00Z", "id": "t1"})");
       make_fifo(store / "fifo.syncthing.1714558500.theirs.md");
     },
     true,
     // (With the program's folder linked outside as well, the store itself is out of reach: only
     // the answers that hold either way are pinned.)
     // (The copy that is a link answers in a row of its own: here only what holds either way.)
     {{"conflict_choose", {{"instance", "{instance}"}, {"id", "linked.syncthing.1714558500.theirs.md"},
                           {"revision", "old"}, {"resolution", {{"kind", "theirs"}}}, {"preparedOnly", false}}, "ok"},
      {"conflict_compare", {{"instance", "{instance}"}, {"id", "a/b"}, {"granularity", "char"}}, "not_found"},
      {"conflict_choose", {{"instance", "{instance}"}, {"id", "through.syncthing.1714558500.theirs.md"},
                           {"revision", "old"}, {"resolution", {{"kind", "theirs"}}}, {"preparedOnly", false}}, "ok"},
      {"conflict_choose", {{"instance", "{instance}"}, {"id", "fifo.syncthing.1714558500.theirs.md"},
                           {"revision", "old"}, {"resolution", {{"kind", "merged"}, {"text", "x"}}},
                           {"preparedOnly", false}}, "ok"},
      {"conflict_choose", {{"instance", "{instance}"}, {"id", "linked.syncthing.1714558500.theirs.md"},
                           {"revision", "old"}, {"resolution", {{"kind", "mine"}}}, {"preparedOnly", false}}, "ok"},
      {"conflict_discard", {{"instance", "{instance}"}, {"id", "a/b"}, {"revision", "old"},
                            {"resolution", {{"kind", "mine"}}}}, "not_found"},
      {"conflicts_open", {{"instance", "an older open"}}, "no_project"},
      {"conflict_acknowledge", {{"instance", "an older open"}, {"id", "a/b"}}, "no_project"}}},
    {"a revision round whose round file does not read",
     [](const Places& p) {
       const fs::path r1 = p.project / ".vorin" / "revisions" / "r1";
       if (!is_free_place(r1 / "round.yaml")) return;
       fs::create_directories(r1);
       test::write_file(r1 / "round.yaml", "round: [1\n");
       test::write_file(r1 / "prologue.md", "The baseline of the first round.\n");
     },
     true,
     {{"revision_status", json::object(), "ok"}, {"revision_start", json::object(), "ok"},
      {"revision_compare", {{"id", "prologue"}, {"round", 1}, {"granularity", "word"}}, "not_found"}},
     true, {}, {".vorin/revisions/r1/round.yaml", ".vorin/revisions/r1/prologue.md"}, false},
    {"a board file that does not parse",
     [](const Places& p) {
       const fs::path board = p.project / "codex" / "boards" / "Broken.canvas";
       if (!is_free_place(board)) return;
       fs::create_directories(board.parent_path());
       test::write_file(board, R"({"nodes":[{"id":"n","type":"text","x":0,"y":0,"height":1,"text":"my web"}]})");
     },
     true,
     {{"board_list", json::object(), "ok"},
      {"board_read", {{"id", "Broken"}}, "format"},
      {"board_save", {{"id", "Broken"}, {"nodes", json::array()}, {"edges", json::array()}}, "format"}},
     true, {}, {"codex/boards/Broken.canvas"}, false},
    {"a collections file larger than the reader takes",
     [](const Places& p) {
       const fs::path file = p.project / "collections.yaml";
       if (!is_free_place(file)) return;
       const std::string entry = "- { id: c1, name: N, kind: manual, color: ai, items: [] }\n";
       test::write_file(file, repeated(entry, static_cast<int>((16u << 20) / entry.size() + 1)));
     },
     true,
     {{"collections_list", json::object(), "io"},
      {"collection_eval", {{"id", "c1"}}, "io"},
      {"collection_save", {{"collection", {{"id", ""}, {"name", "N"}, {"kind", "manual"}, {"color", "ai"},
                                           {"items", json::array()}}}}, "io"},
      {"collection_delete", {{"id", "c1"}}, "io"}},
     true, {}, {"collections.yaml"}},
    {"a kept conflict copy that is a link",
     [](const Places& p) {
       const fs::path copy = p.project / ".vorin" / "conflicts" / "ghost.prologue.1714558500.theirs.md";
       link_to(p.outside / "plain.md", copy);
     },
     true,
     {{"conflict_read", {{"instance", "{instance}"}, {"id", "ghost.prologue.1714558500.theirs.md"},
                         {"granularity", "word"}}, "ok"},
      {"conflict_resolve", {{"instance", "{instance}"}, {"id", "ghost.prologue.1714558500.theirs.md"},
                            {"resolution", {{"kind", "theirs"}}}}, "invalid"},
      {"conflict_resolve", {{"instance", "{instance}"}, {"id", "ghost.prologue.1714558500.theirs.md"},
                            {"resolution", {{"kind", "mine"}}}}, "ok"},
      {"conflict_read", {{"instance", "{instance}"}, {"id", "ghost.prologue.1714558500.theirs.md"},
                         {"granularity", "word"}}, "not_found"}},
     true, {}, {}, false},
    {"the links from a save's conflict copies to the writer's text: a link file that is a link outside, "
     "and one naming a recovery copy in a recovery folder linked outside",
     [](const Places& p) {
       const fs::path store = p.project / ".vorin" / "conflicts";
       const fs::path recovery = p.project / ".vorin" / "recovery";
       if (!is_free_place(store / "kept1.prologue.1714558500.theirs.md") || !is_free_place(recovery)) return;
       fs::create_directories(store);
       test::write_file(store / "kept1.prologue.1714558500.theirs.md", "---\nid: prologue\n---\ntheirs\n");
       link_to(p.outside / "plain.md", store / "kept1.prologue.1714558500.theirs.md.kept");
       test::write_file(store / "kept2.prologue.1714558500.theirs.md", "---\nid: prologue\n---\ntheirs\n");
       test::write_file(store / "kept2.prologue.1714558500.theirs.md.kept", ".vorin/recovery/plain.md");
       link_to(p.outside, recovery);
     },
     true,
     {{"conflict_read", {{"instance", "{instance}"}, {"id", "kept1.prologue.1714558500.theirs.md"},
                         {"granularity", "word"}}, "ok"},
      {"conflict_read", {{"instance", "{instance}"}, {"id", "kept2.prologue.1714558500.theirs.md"},
                         {"granularity", "word"}}, "ok"}},
     true, {}, {}, false},
    {"a codex entry whose front matter is never closed",
     [](const Places& p) {
       const fs::path entry = p.project / "codex" / "characters" / "open.md";
       if (!is_free_place(entry)) return;
       test::write_file(entry, "---\nid: open1\ntitle: Open\nfamily: [{relation: sibling, of: mara}]\nWords.\n");
     },
     true,
     {{"codex_list", json::object(), "ok"}, {"mentions", {{"entryId", "open1"}}, "not_found"},
      {"codex_family_link", {{"fromId", "open1"}, {"relation", "father"}, {"ofId", "mara"}}, "not_found"}},
     true, {}, {"codex/characters/open.md"}},
    {"codex kinds the reader skips",
     [](const Places& p) {
       const fs::path file = p.project / "vorin.yaml";
       if (!fs::is_regular_file(fs::symlink_status(file))) return;
       std::string text = test::read_file(file);
       const std::string ships = "    name: Ships\n";
       if (const auto at = text.find(ships); at != std::string::npos)
         text.insert(at + ships.size(), "  -   { id: Bad Id, name: Odd }   # kept\n  - { id: ships, name: Twice }\n");
       test::write_file(file, text);
     },
     true,
     {{"codex_kind_create", {{"name", "Guilds"}, {"color", "kaki"}}, "ok"},
      {"codex_kind_set", {{"id", "guilds"}, {"patch", {{"name", "Houses"}}}}, "ok"},
      {"codex_kind_delete", {{"id", "guilds"}}, "ok"}}},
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
    {"the record of ids not yet written linked outside",
     [](const Places& p) {
       // Were the link followed, the prologue would take the outside text as its id.
       test::write_file(p.outside / "pending-ids.json",
                        R"({"ids":[{"path":"manuscript/prologue.md","id":")" + std::string(kOutsideText) +
                            R"(","claim":"prologue"}]})");
       link_to(p.outside / "pending-ids.json", p.project / ".vorin" / "local" / "pending-ids.json");
     },
     true, {}, true, {"prologue"}},
    {"the record of ids not yet written a FIFO",
     [](const Places& p) { make_fifo(p.project / ".vorin" / "local" / "pending-ids.json"); }, true, {}, true,
     {"prologue"}},
    {"an interrupted restore's journal as a FIFO", [](const Places& p) {
       fs::create_directories(p.project / ".vorin/local");
       make_fifo(p.project / ".vorin/local/restore-journal.json");
     }},
    {"an interrupted restore's journal linked outside, naming files outside", [](const Places& p) {
       fs::create_directories(p.project / ".vorin/local");
       test::write_file(p.outside / "journal.json",
                        R"({"version": "0123456789abcdef0123456789abcdef01234567", "latest": null,)"
                        R"( "paths": ["../plain.md", "manuscript/prologue.md"]})");
       link_to(p.outside / "journal.json", p.project / ".vorin/local/restore-journal.json");
     }},
    {"names the walk skips, placed by hand",
     [](const Places& p) {
       const fs::path m = p.project / "manuscript";
       int n = 0;
       for (const std::string& name : {std::string("~Prologue"), std::string(".Prologue"),
                                       std::string("Notes (Laptop's conflicted copy)"),
                                       std::string("Log.sync-conflict-20240101-123456")}) {
         plant_doc(m / (name + ".md"), "skipped-doc-" + std::to_string(++n));
         plant_folder(m / name, "skipped-folder-" + std::to_string(n));
       }
       plant_doc(m / "x.md.vorin-tmp", "skipped-tmp-doc");
       plant_folder(m / "part.vorin-tmp", "skipped-tmp-folder");
     }},
    {"odd names the walk keeps, placed by hand",
     [](const Places& p) {
       const fs::path m = p.project / "manuscript";
       plant_doc(m / (kNfdName + ".md"), "kept-nfd");
       plant_folder(m / kNfdName, "kept-nfd-folder");
       plant_doc(m / (kLongStem + ".md"), "kept-long");
       plant_folder(m / kLongFolder, "kept-long-folder");
       plant_doc(m / (kJoinedName + ".md"), "kept-joined");
       plant_folder(m / kJoinedName, "kept-joined-folder");
     },
     true,
     // The same names made anew from titles (the NFD one given in NFC) must not take the planted files.
     {{"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", "Caf\xC3\xA9"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", kNfdName}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", kLongStem}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", kLongFolder}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", kJoinedName}}, "ok"},
      {"node_rename_file", {{"id", "kept-nfd"}}, "ok"},
      {"node_rename_file", {{"id", "kept-nfd-folder"}}, "ok"},
      {"node_rename_file", {{"id", "kept-long"}}, "ok"},
      {"node_rename_file", {{"id", "kept-long-folder"}}, "ok"},
      {"node_rename", {{"id", "kept-joined"}, {"title", kJoinedTitle}}, "ok"},
      {"node_rename_file", {{"id", "kept-joined"}}, "ok"}},
     true,
     {"kept-nfd", "kept-nfd-folder-doc", "kept-long", "kept-long-folder-doc", "kept-joined",
      "kept-joined-folder-doc"}},
    {"nodes created and renamed with titles that name odd files", [](const Places&) {}, true,
     {{"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", "~Prologue"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", "~Prologue"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", ".Prologue"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", "Notes (Laptop's conflicted copy)"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", "Notes (Laptop's conflicted copy)"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", "Log.sync-conflict-20240101-123456"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", "Log.sync-conflict-20240101-123456"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", kEmojiTitle}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", kCjkTitle}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", kCjkTitle}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", kJoinedTitle}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "doc"}, {"title", "x.md.vorin-tmp"}}, "ok"},
      {"node_create", {{"parent", "{root}"}, {"kind", "folder"}, {"title", "part.vorin-tmp"}}, "ok"},
      {"node_rename", {{"id", "prologue"}, {"title", "~Prologue"}}, "ok"},
      {"node_rename_file", {{"id", "prologue"}}, "ok"},
      {"node_rename", {{"id", "f-two"}, {"title", "Log.sync-conflict-20240101-123456"}}, "ok"},
      {"node_rename_file", {{"id", "f-two"}}, "ok"},
      {"node_rename", {{"id", "f-two"}, {"title", kEmojiTitle}}, "ok"},
      {"node_rename_file", {{"id", "f-two"}}, "ok"}}},
    {"a scene, a codex entry, a research note and a trashed scene of 1.5 GB (sparse)",
     [](const Places& p) {
       const std::vector<std::pair<std::string, std::string>> huge = {
           {"manuscript/video.md", "huge-scene"}, {"codex/characters/video.md", "huge-entry"},
           {"research/video.md", "huge-note"}, {"trash/video.md", "huge-trashed"}};
       for (const auto& [rel, id] : huge) {
         const fs::path path = p.project / rel;
         if (!is_free_place(path)) continue;
         fs::create_directories(path.parent_path());
         test::write_file(path, "---\nid: " + id + "\ntitle: Video\n---\n");
         fs::resize_file(path, 1536ull * 1024 * 1024);
       }
     },
     true,
     {{"doc_read", {{"id", "huge-scene"}}, "not_found"},
      {"doc_read", {{"id", "huge-note"}}, "not_found"},
      {"mentions", {{"entryId", "huge-entry"}}, "not_found"},
      {"research_list", json::object(), "ok"},
      {"search", {{"query", search_query("Video")}}, "ok"}}},
    {"links outside that lead back into the project, given as compile outputs",
     [](const Places& p) {
       link_to(p.project / "manuscript", p.outside / "into-manuscript");
       link_to(p.project, p.outside / "project-link");
     },
     true,
     {{"compile", {{"preset", compile_preset("md")}, {"path", "{outside}/into-manuscript/../vorin.yaml"}}, "invalid"},
      {"compile", {{"preset", compile_preset("md")}, {"path", "{outside}/project-link/collections.yaml"}}, "invalid"},
      {"compile", {{"preset", compile_preset("md")}, {"path", "{outside}/project-link/timeline.yaml"}}, "invalid"},
      {"compile_reveal", {{"path", "/etc/passwd"}}, "invalid"}}},
    // The record of a family being made is passed over, never read through or written into
    // (beside the other traps a family cannot be made: the characters' folder is linked outside).
    {"the family record as a FIFO", [](const Places& p) { make_fifo(p.project / ".vorin/local/family-create.json"); },
     true,
     {{"family_create", {{"plan", {{"person", {{"name", kShortlistName}}}, {"members", {kSiblingMember}}}}}, "ok"}},
     true, {}, {}, false},
    // The assistant's edits read and write scenes only through the store: every document
    // below the manuscript is read, none outside it, and a stale base hash writes nothing.
    {"the assistant's edits over the whole manuscript", [](const Places&) {}, true,
     {{"ai_unmark", {{"ids", {"{root}"}}, {"title", "Remove AI notes"}}, "ok"},
      {"ai_place", {{"doc", "prologue"}, {"baseHash", "stale"}, {"title", "t"},
                    {"items", {{{"kind", "note"}, {"text", "n"}}}}}, "conflict"},
      {"ai_resolve", {{"doc", "prologue"}, {"baseHash", "stale"}, {"body", "x"}, {"accepted", true},
                      {"title", "t"}}, "conflict"},
      {"ai_unmark", {{"ids", {"outa"}}, {"title", "t"}}, "not_found"},
      {"ai_commit", {{"title", "AI changes"}}, "ok"}}},
    {"the family record linked to a file outside",
     [](const Places& p) {
       test::write_file(p.outside / "family-create.json", std::string(kOutsideText) + "\n");
       link_to(p.outside / "family-create.json", p.project / ".vorin/local/family-create.json");
     },
     true,
     {{"family_create", {{"plan", {{"person", {{"name", kShortlistName}}}, {"members", {kSiblingMember}}}}}, "ok"}},
     true, {}, {}, false},
    // The codex suggestions read the memories and the dismissed names only inside the
    // project: a linked folder is read as empty and never written through.
    {"the assistant's folder linked outside",
     [](const Places& p) {
       if (!fs::is_symlink(p.project / ".vorin")) link_folder_outside(p, ".vorin/ai");
     },
     true,
     {{"ai_codex_candidates", json::object(), "ok"}, {"ai_codex_dismiss", {{"names", {"Ann"}}}, "io"},
      {"ai_memory_status", json::object(), "ok"}, {"ai_memory_read", {{"id", "x"}}, "ok"},
      {"ai_memory_build", kBuildWithoutConsent, "ok"}}},
    // A scene's memory is read only as a regular file inside the project, and clearing
    // removes a link as a link.
    {"scene memories as a FIFO and linked to a file outside",
     [](const Places& p) {
       if (fs::is_symlink(p.project / ".vorin")) return;
       fs::create_directories(p.project / ".vorin/ai/scenes");
       make_fifo(p.project / ".vorin/ai/scenes/x.json");
       test::write_file(p.outside / "memory.json", "{\"v\": 1, \"id\": \"y\"}\n");
       link_to(p.outside / "memory.json", p.project / ".vorin/ai/scenes/y.json");
     },
     true,
     {{"ai_memory_read", {{"id", "x"}}, "ok"}, {"ai_memory_read", {{"id", "y"}}, "ok"},
      {"ai_memory_status", json::object(), "ok"},
      {"ai_memory_estimate", {{"model", {{"provider", "ollama"}, {"model", "m"}}}, {"scope", "all"}}, "ok"},
      {"ai_memory_build", kBuildWithoutConsent, "ok"}, {"ai_memory_clear", json::object(), "ok"}},
     true, {}, {}, false},
    {"the dismissed names as a FIFO", [](const Places& p) { make_fifo(p.project / ".vorin/ai/codex-dismissed.json"); },
     true,
     {{"ai_codex_candidates", json::object(), "ok"}, {"ai_codex_dismiss", {{"names", {"Ann"}}}, "ok"}}, true, {}, {},
     false},
    {"the dismissed names linked to a file outside",
     [](const Places& p) {
       test::write_file(p.outside / "dismissed.json",
                        "{\"v\": 1, \"names\": [\"" + std::string(kOutsideText) + "\"]}\n");
       link_to(p.outside / "dismissed.json", p.project / ".vorin/ai/codex-dismissed.json");
     },
     true,
     {{"ai_codex_candidates", json::object(), "ok"}, {"ai_codex_dismiss", {{"names", {"Ann"}}}, "ok"}}, true, {}, {},
     false},
    // A writing task reads the scenes' memories and the dismissed names only as regular
    // files inside the project: a FIFO does not hold it up, a link is not followed.
    {"a writing task's memories and dismissed names as a FIFO and links outside",
     [](const Places& p) {
       if (fs::is_symlink(p.project / ".vorin")) return;
       fs::create_directories(p.project / ".vorin/ai/scenes");
       make_fifo(p.project / ".vorin/ai/scenes/prologue.json");
       test::write_file(p.outside / "memory.json",
                        "{\"v\": 1, \"id\": \"y\", \"summary\": \"" + std::string(kOutsideText) + "\"}\n");
       link_to(p.outside / "memory.json", p.project / ".vorin/ai/scenes/y.json");
       test::write_file(p.outside / "dismissed.json",
                        "{\"v\": 1, \"names\": [\"" + std::string(kOutsideText) + "\"]}\n");
       link_to(p.outside / "dismissed.json", p.project / ".vorin/ai/codex-dismissed.json");
     },
     true,
     {{"ai_task_estimate", {{"model", {{"provider", "ollama"}, {"model", "m"}}}, {"task", {{"kind", "codex"}}}}, "ok"},
      {"ai_task_estimate",
       {{"model", {{"provider", "ollama"}, {"model", "m"}}}, {"task", {{"kind", "continuity"}, {"ids", {"prologue"}}}}},
       "ok"},
      // A cloud model without the writer's leave: the run reads the memories, then stops before sending.
      {"ai_task_run",
       {{"model", {{"provider", "openai"}, {"model", "gpt-5"}}},
        {"task", {{"kind", "continuity"}, {"ids", {"prologue"}}}},
        {"job", 77}},
       "ok"}},
     true, {}, {}, false},
});

// Every row's traps in one project, with every row's pinned calls and nodes; the
// rows whose project does not open are left out, as nothing past the open would run.
HostileCase every_trap_at_once(const std::vector<HostileCase>& cases) {
  HostileCase all{"every trap and odd name at once", nullptr};
  std::vector<std::function<void(const Places&)>> plants;
  for (const auto& c : cases) {
    if (!c.opens) continue;
    plants.push_back(c.plant);
    if (c.pinned_with_every_trap) all.calls.insert(all.calls.end(), c.calls.begin(), c.calls.end());
    all.nodes.insert(all.nodes.end(), c.nodes.begin(), c.nodes.end());
    all.kept.insert(all.kept.end(), c.kept.begin(), c.kept.end());
  }
  all.plant = [plants](const Places& p) {
    for (const auto& plant : plants) plant(p);
  };
  return all;
}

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

// The node with `id` anywhere in a binder tree answer, or null.
const json* find_node(const json& node, const std::string& id) {
  if (node.is_object() && node.value("id", "") == id) return &node;
  if (node.is_object() || node.is_array()) {
    for (const auto& child : node) {
      if (const json* found = find_node(child, id)) return found;
    }
  }
  return nullptr;
}

// The names below the project's conflict store, one a line.
std::string conflict_store_listing(const Places& p) {
  std::string listing;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(p.project / ".vorin" / "conflicts", error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    listing += it->path().lexically_relative(p.project).string() + "\n";
  }
  return listing;
}

// The planted files of the case that stand as regular files, with their bytes.
std::vector<std::pair<std::string, std::string>> kept_files(const HostileCase& c, const Places& p) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& rel : c.kept) {
    const fs::path path = p.project / rel;
    bool through_link = false;
    for (fs::path above = path.parent_path(); above != p.project && above != above.parent_path();
         above = above.parent_path())
      through_link = through_link || fs::is_symlink(above);
    if (!through_link && fs::is_regular_file(fs::symlink_status(path))) files.emplace_back(rel, test::read_file(path));
  }
  return files;
}

// The lines of the listing `now` that the listing `before` lacks.
std::string arrived_in_store(const std::string& now, const std::string& before) {
  std::string arrived;
  for (std::size_t start = 0; start < now.size();) {
    const std::size_t end = now.find('\n', start);
    const std::string line = now.substr(start, end - start + 1);
    if (("\n" + before).find("\n" + line) == std::string::npos) arrived += line;
    start = end + 1;
  }
  return arrived;
}

void run_ipc(const HostileCase& c, const Places& p, const test::TempDir& home) {
  const auto kept = kept_files(c, p);
  test::ChildProcess ipc(kIpc, {"XDG_DATA_HOME=" + home.path().string(), "XDG_CONFIG_HOME=" + home.path().string(),
                                "VORIN_PROFILE=", "HOSTNAME=testbox"});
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
  const std::string conflicts_at_open = conflict_store_listing(p);
  std::string root;
  if (c.opens) root = call("binder_tree", json::object())["ok"]["manuscript"].value("id", "");
  const std::string instance = c.opens ? opened["ok"]["open"].value("instance", "") : "";
  // The nodes that must be readable: the planted ones, and every one a pinned call made or renamed.
  std::vector<std::string> nodes = c.nodes;
  for (const auto& pinned : c.calls) {
    std::string args = pinned.args.dump();
    for (std::size_t at; (at = args.find("{outside}")) != std::string::npos;) args.replace(at, 9, p.outside.string());
    for (std::size_t at; (at = args.find("{root}")) != std::string::npos;) args.replace(at, 6, root);
    for (std::size_t at; (at = args.find("{instance}")) != std::string::npos;) args.replace(at, 10, instance);
    const json answer = call(pinned.cmd, json::parse(args));
    EXPECT_EQ(answer_kind(answer), pinned.answer) << pinned.cmd << " " << args << ": " << answer.dump();
    if (answer_kind(answer) != "ok") continue;
    if (pinned.cmd == "node_create") nodes.push_back(answer["ok"].value("id", ""));
    if (pinned.cmd == "node_rename") nodes.push_back(pinned.args.value("id", ""));
  }
  auto check_nodes = [&](const std::string& when) {
    const json tree = call("binder_tree", json::object());
    for (const auto& node_id : nodes) {
      const json* node = find_node(tree["ok"]["manuscript"], node_id);
      if (node == nullptr) {
        ADD_FAILURE() << when << ": node " << node_id << " is not in the tree: " << tree.dump();
        continue;
      }
      if (node->value("kind", "") != "doc") continue;
      const json read = call("doc_read", {{"id", node_id}});
      EXPECT_EQ(answer_kind(read), "ok") << when << ": doc_read " << node_id << ": " << read.dump();
    }
    // (A copy may go, dropped by a pinned call; none may come.)
    EXPECT_EQ(arrived_in_store(conflict_store_listing(p), conflicts_at_open), "")
        << when << ": something arrived as a conflict";
    return tree.dump();
  };
  if (c.opens) {
    // Nothing the traps name became a node, and no pinned call lost a document.
    const std::string tree = check_nodes("after the calls");
    for (const char* name : {"linked.md", "zero.md", "fifo.md", "outa", "skipped-"}) {
      EXPECT_EQ(tree.find(name), std::string::npos) << name;
    }
    EXPECT_NE(tree.find("\"prologue\""), std::string::npos);
    call("project_close", json::object());
    ASSERT_EQ(answer_kind(call("project_open", {{"path", p.project.string()}})), "ok");
    check_nodes("opened again");
    for (const auto& [rel, bytes] : kept) {
      const fs::path path = p.project / rel;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)) && test::read_file(path) == bytes)
          << rel << " did not keep its bytes";
    }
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

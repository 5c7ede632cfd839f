// The template commands through the dispatcher: the listing (the built-in
// templates while there is no templates folder) and saving a document as a template.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using TemplateCommands = ProjectSession;

TEST_F(TemplateCommands, ListAndSave) {
  const Answer listed = call("templates_list");
  ASSERT_TRUE(listed.ok);
  EXPECT_EQ(nlohmann::json::parse(listed.json).size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(root() / "templates"));

  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene One"}});
  const Answer saved = call("template_save", {{"from", scene}, {"title", "Opening"}});
  ASSERT_TRUE(saved.ok) << saved.json;
  EXPECT_EQ(nlohmann::json::parse(saved.json)[0],
            nlohmann::json::parse(R"({"id":"templates/Opening.md","title":"Opening","for":"scene",)"
                                  R"("builtin":false,"fields":[],"headings":[]})"));
  EXPECT_EQ(file("templates/Opening.md"), "---\ntitle: Opening\ntemplate_for: scene\n---\n");
  EXPECT_EQ(call("template_save", {{"from", root_id_}, {"title", "X"}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: {root} is a folder"})"}));
  EXPECT_EQ(call("template_save", {{"from", scene}, {"title", ""}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the title is empty"})"}));
}

// A template whose file name is decomposed (NFD): listed under its NFC id,
// which a new document can be made from.
TEST_F(TemplateCommands, TemplateNamedInNfd) {
  std::filesystem::create_directories(root() / "templates");
  write_file(root() / "templates/Cafe\xCC\x81.md", "---\ntitle: Caf\xC3\xA9 scene\ntemplate_for: scene\n---\nOrder.\n");
  const Answer listed = call("templates_list");
  ASSERT_TRUE(listed.ok) << listed;
  std::vector<std::string> ids;
  for (const auto& t : nlohmann::json::parse(listed.json)) ids.push_back(t.at("id"));
  EXPECT_EQ(ids, std::vector<std::string>{"templates/Caf\xC3\xA9.md"});
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const Answer created =
        call("node_create", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}, {"template", id}});
    ASSERT_TRUE(created.ok) << created;
  }
  EXPECT_EQ(file("manuscript/Opening.md").substr(file("manuscript/Opening.md").find("---\nOrder")), "---\nOrder.\n");
  EXPECT_EQ(call("node_create", {{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"template", "templates/Cafe.md"}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: template templates/Cafe.md"})"}));
}

}  // namespace
}  // namespace vorin::test

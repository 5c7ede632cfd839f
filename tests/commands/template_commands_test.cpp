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

}  // namespace
}  // namespace vorin::test

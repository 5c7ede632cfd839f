// The export commands through the dispatcher.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using CompileCommands = ProjectSession;

TEST_F(CompileCommands, ConfigOfANewProjectIsTheDefaults) {
  const Answer answer = call("compile_config");
  ASSERT_TRUE(answer.ok) << answer;
  const nlohmann::json config = nlohmann::json::parse(answer.json);
  EXPECT_TRUE(config["author"].is_null());
  EXPECT_TRUE(config["last"].is_null());
  ASSERT_EQ(config["presets"].size(), 5u);
  std::vector<std::string> formats;
  for (const auto& preset : config["presets"]) formats.push_back(preset["format"]);
  EXPECT_EQ(formats, (std::vector<std::string>{"md", "html", "docx", "epub", "pdf"}));
  EXPECT_EQ(config["presets"][2]["font"], "Times New Roman");
}

}  // namespace
}  // namespace vorin::test

/*
 * Outside test automation the app layer goes back unchanged. Under automation its two functions
 * are wrapped, each wrapper holding the function it replaces and falling through to it.
 */
#include "shell/shell_command_layer.hpp"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "commands/framework/command_layer.hpp"
#include "shell/test_automation.hpp"

namespace vorin {

CommandLayer make_shell_command_layer(EventSink emit) {
  CommandLayer layer = make_app_command_layer(emit);
  if (!test_automation_on()) return layer;

  layer.handle = [emit, real = std::move(layer.handle)](std::string cmd, std::string args_json, ReplyFn reply) {
    // Other commands reach the real handler untouched, which still owns the reply.
    if (cmd != "vorin_test:emit") return real(std::move(cmd), std::move(args_json), std::move(reply));
    try {
      // Bad JSON, a missing field or a non-string event throws before anything is emitted.
      const auto args = nlohmann::json::parse(args_json);
      emit(args.at("event").get<std::string>(), args.at("payload").dump());
      reply(true, "null");
    } catch (const nlohmann::json::exception& e) {
      reply(false, nlohmann::json(std::string("invalid args: ") + e.what()).dump());
    }
  };
  layer.current_project_root = [real = std::move(layer.current_project_root)]() -> std::optional<std::filesystem::path> {
    // A really open project wins over the variable.
    if (auto root = real()) return root;
    const char* root = std::getenv("VORIN_TEST_PROJECT_ROOT");
    if (root == nullptr || *root == '\0') return std::nullopt;
    return std::filesystem::path(root);
  };
  return layer;
}

}  // namespace vorin

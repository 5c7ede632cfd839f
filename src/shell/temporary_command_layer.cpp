#include "shell/temporary_command_layer.hpp"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "shell/test_automation.hpp"

namespace vorin {
CommandLayer make_temporary_command_layer(EventSink emit) {
  CommandLayer layer;
  const bool test_hooks = test_automation_on();
  layer.handle = [emit, test_hooks](std::string cmd, std::string args_json, ReplyFn reply) {
    if (cmd == "app_capabilities") return reply(true, R"({"sync":false})");
    if (test_hooks && cmd == "vorin_test:emit") {
      try {
        const auto args = nlohmann::json::parse(args_json);
        emit(args.at("event").get<std::string>(), args.at("payload").dump());
        return reply(true, "null");
      } catch (const nlohmann::json::exception& e) {
        return reply(false, nlohmann::json(std::string("invalid args: ") + e.what()).dump());
      }
    }
    reply(false, nlohmann::ordered_json{{"kind", "not_implemented"}, {"message", "not implemented yet: " + cmd}}.dump(
                     -1, ' ', false, nlohmann::json::error_handler_t::replace));
  };
  layer.close_open_project = [] { return std::optional<Status>{}; };
  layer.current_project_root = [test_hooks]() -> std::optional<std::filesystem::path> {
    if (!test_hooks) return std::nullopt;
    const char* root = std::getenv("VORIN_TEST_PROJECT_ROOT");
    if (root == nullptr || *root == '\0') return std::nullopt;
    return std::filesystem::path(root);
  };
  return layer;
}

}  // namespace vorin

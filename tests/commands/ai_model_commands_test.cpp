// The model commands through the dispatcher, against a scripted provider on
// 127.0.0.1 handed to the service as its transport: a provider's model list
// (cached until a refresh), the connection test and OpenRouter's hosts of a
// model. Provider trouble is an answer, not a command error.

#include <map>

#include "commands/ai_provider_session.hpp"
#include "core/ai/ai_http.hpp"
#include "support/ai_test_limits.hpp"
#include "support/fake_key_store.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

ScriptedResponse json_reply(std::string body, int status = 200) {
  ScriptedResponse response = ScriptedResponse::ok(std::move(body), "application/json");
  response.status = status;
  return response;
}

// The scripted provider with the time limits of the core's transport tests.
std::shared_ptr<FakeProviderWorld> provider_world() {
  auto world = std::make_shared<FakeProviderWorld>();
  world->limits = ai_test_limits();
  return world;
}

class AiModelCommands : public AiProviderSession {
 protected:
  AiModelCommands() : AiProviderSession(provider_world()) {}
  ScriptedHttpServer& server() { return world_->provider; }
};

TEST_F(AiModelCommands, ModelsComeFromTheCacheUntilARefresh) {
  answer_of(call("ai_settings_set", {{"patch", {{"ollama_endpoint", server().url("")}}}}));
  for (int i = 0; i < 2; ++i) server().enqueue(json_reply(R"({"models": [{"name": "qwen2.5:7b"}]})"));
  const json expected = json::parse(
      R"({"provider":"ollama","models":[{"id":"qwen2.5:7b","label":"qwen2.5:7b","context":32768,"source":"provider"}],"failure":null})");
  EXPECT_EQ(answer_of(call("ai_models", {{"provider", "ollama"}, {"refresh", false}})), expected);
  EXPECT_EQ(answer_of(call("ai_models", {{"provider", "ollama"}, {"refresh", false}})), expected);
  EXPECT_EQ(server().request_count(), 1u);
  EXPECT_EQ(answer_of(call("ai_models", {{"provider", "ollama"}, {"refresh", true}})), expected);
  EXPECT_EQ(server().request_count(), 2u);
  // Setting the server again forgets what it listed.
  answer_of(call("ai_settings_set", {{"patch", {{"ollama_endpoint", server().url("/")}}}}));
  server().enqueue(json_reply(R"({"models": []})"));
  EXPECT_EQ(answer_of(call("ai_models", {{"provider", "ollama"}, {"refresh", false}})).at("models"), json::array());
  EXPECT_EQ(server().request_count(), 3u);
  EXPECT_FALSE(call("ai_models", {{"provider", "ollama"}}).ok);  // refresh is required
}

TEST_F(AiModelCommands, ProviderTroubleIsAnAnswer) {
  testing::internal::CaptureStderr();
  const json listed = answer_of(call("ai_models", {{"provider", "gemini"}, {"refresh", true}}));
  EXPECT_EQ(listed.at("failure"), "no_credentials");
  EXPECT_EQ(listed.at("models").at(0).at("source"), "catalogue");
  EXPECT_EQ(answer_of(call("ai_test", {{"model", {{"provider", "openai"}, {"model", "gpt-5"}}}})),
            json::parse(R"({"kind":"failed","failure":"no_credentials","detail":null})"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[vorin] ai: model list of gemini failed: no_credentials\n"), std::string::npos);
  EXPECT_NE(log.find("[vorin] ai: test of openai failed: no_credentials\n"), std::string::npos);
  EXPECT_EQ(answer_of(call("ai_openrouter_hosts", {{"model", "v/../m"}})),
            json::parse(R"({"hosts":[],"zdr_known":false,"failure":"model_not_found"})"));
  EXPECT_EQ(server().request_count(), 0u);
}

TEST_F(AiModelCommands, OpenrouterHostsOfAModel) {
  server().enqueue(json_reply(R"({"data": [{"model_id": "v/m", "tag": "groq"}]})"));
  server().enqueue(json_reply(R"({"data": {"endpoints": [{"tag": "groq", "provider_name": "Groq"}, {"tag": "deep/fp8"}]}})"));
  EXPECT_EQ(answer_of(call("ai_openrouter_hosts", {{"model", "v/m"}})),
            json::parse(R"({"hosts":[{"host":"groq","label":"Groq","zdr":true},{"host":"deep","label":"deep","zdr":false}],)"
                        R"("zdr_known":true,"failure":null})"));
  EXPECT_FALSE(call("ai_openrouter_hosts", {{"model", 7}}).ok);
}

}  // namespace
}  // namespace vorin::test

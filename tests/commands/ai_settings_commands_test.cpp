// The assistant's settings commands through the dispatcher: the overview and
// settings change, keys in the credential store (the profile's service name),
// consents recorded under the open project's id, the codex suggestions'
// dismissed names, and the setup text for AI clients.

#include <map>

#include "commands/binder_session_fixture.hpp"
#include "core/ai/key_store.hpp"
#include "support/fake_key_store.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The app's services for a session: data folders in the temporary folder, an
// optional profile, and credential stores in memory by service name.
struct AiSessionServices {
  std::optional<std::string> profile;
  bool data_folder_known = true;
  std::map<std::string, std::shared_ptr<FakeKeyStore>>* stores = nullptr;

  AppServices operator()(const fs::path& temp) const {
    AppServices services;
    std::map<std::string, std::string> env;
    if (data_folder_known) {
      env["XDG_DATA_HOME"] = (temp / "data").string();
      env["HOME"] = (temp / "home").string();
    }
    if (profile) env["VORIN_PROFILE"] = *profile;
    services.env = [env](const char* name) -> std::optional<std::string> {
      const auto found = env.find(name);
      if (found == env.end()) return std::nullopt;
      return found->second;
    };
    auto* kept = stores;
    services.key_store = [kept](const std::string& service) -> std::shared_ptr<KeyStore> {
      auto& store = (*kept)[service];
      if (!store) store = std::make_shared<FakeKeyStore>(service);
      return store;
    };
    return services;
  }
};

class AiSettingsCommands : public ProjectSession {
 protected:
  explicit AiSettingsCommands(AiSessionServices services = {}) : ProjectSession(with_stores(services, stores_)) {}

  static AiSessionServices with_stores(AiSessionServices services,
                                       std::map<std::string, std::shared_ptr<FakeKeyStore>>& stores) {
    services.stores = &stores;
    return services;
  }
  fs::path data_folder() const { return dir_.path() / "data" / "app.vorin.Vorin"; }
  std::string project_id() { return project_lock(*state_->lock_project_slot().project())->config.id; }
  json answer_of(const Answer& answer) {
    EXPECT_TRUE(answer.ok) << answer;
    return json::parse(answer.json);
  }

  // The stores the service was given, by service name.
  inline static std::map<std::string, std::shared_ptr<FakeKeyStore>> stores_;
  void TearDown() override { stores_.clear(); }
};

TEST_F(AiSettingsCommands, OverviewAndSettingsChangeKeepTheirFileInTheDataFolder) {
  const json overview = answer_of(call("ai_overview"));
  EXPECT_EQ(overview.at("providers").size(), 7u);
  EXPECT_EQ(overview.at("openrouter"), json::parse(R"({"private":true,"pin":null})"));
  EXPECT_TRUE(fs::exists(data_folder() / "ai.json"));
  const json changed = answer_of(call("ai_settings_set", {{"patch", {{"keep_fresh", true},
                                                                     {"model", {{"provider", "ollama"}, {"model", "m"}}}}}}));
  EXPECT_EQ(changed.at("keep_fresh"), true);
  EXPECT_EQ(changed.at("model"), json::parse(R"({"provider":"ollama","model":"m"})"));
  EXPECT_EQ(call("ai_settings_set", {{"patch", {{"ollama_endpoint", "http://h/api"}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the endpoint must be http(s)://host[:port]"})"}));
  EXPECT_FALSE(call("ai_settings_set").ok);  // the patch is required
}

TEST_F(AiSettingsCommands, KeysGoToTheStoreOfTheDefaultServiceName) {
  const json status = answer_of(call("ai_key_set", {{"provider", "anthropic"}, {"key", " sk-ant-1 "}}));
  EXPECT_EQ(status.at("connected"), true);
  ASSERT_TRUE(stores_.contains("vorin-ai"));
  EXPECT_EQ(stores_.at("vorin-ai")->entries(), (std::map<std::string, std::string>{{"anthropic", "sk-ant-1"}}));
  EXPECT_EQ(call("ai_key_set", {{"provider", "ollama"}, {"key", "x"}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: ollama takes no key"})"}));
  EXPECT_FALSE(call("ai_key_set", {{"provider", "openai"}}).ok);
  EXPECT_EQ(answer_of(call("ai_key_clear", {{"provider", "anthropic"}})).at("connected"), false);
  EXPECT_EQ(answer_of(call("ai_key_clear", {{"provider", "anthropic"}})).at("connected"), false);
  stores_.at("vorin-ai")->fail("delete", "no reply");
  EXPECT_EQ(call("ai_key_clear", {{"provider", "openai"}}),
            (Answer{false, R"({"kind":"io","message":"i/o error at keychain: the system keychain delete failed: no reply"})"}));
}

TEST_F(AiSettingsCommands, ConsentsAreRecordedUnderTheOpenProjectsId) {
  EXPECT_EQ(answer_of(call("ai_consent", {{"provider", "openai"}})),
            json::parse(R"({"provider":"openai","needed":true,"granted":[]})"));
  EXPECT_EQ(answer_of(call("ai_consent_grant", {{"provider", "openai"}, {"sends", {"scene_text"}}})),
            json::parse(R"({"provider":"openai","needed":false,"granted":["openai"]})"));
  EXPECT_FALSE(call("ai_consent_grant", {{"provider", "openai"}}).ok);  // sends is required
  const json file = json::parse(read_file(data_folder() / "ai.json"));
  EXPECT_EQ(file.at("consents"), (json{{project_id(), {"openai"}}}));
  EXPECT_EQ(file.at("consent_sends"), (json{{project_id(), {{"openai", {"scene_text"}}}}}));
  EXPECT_EQ(answer_of(call("ai_consent_revoke", {{"provider", "openai"}})),
            json::parse(R"({"provider":"openai","needed":true,"granted":[]})"));

  (void)state_->close_open_project();
  const Answer none{false, R"({"kind":"no_project","message":"no project is open"})"};
  EXPECT_EQ(call("ai_consent", {{"provider", "ollama"}}), none);
  EXPECT_EQ(call("ai_consent_grant", {{"provider", "openai"}, {"sends", json::array()}}), none);
  EXPECT_EQ(call("ai_consent_revoke", {{"provider", "openai"}}), none);
}

TEST_F(AiSettingsCommands, DismissedNamesAreStoredNormalisedAndTheCandidatesAnswer) {
  EXPECT_EQ(call("ai_codex_dismiss", {{"names", {" Mara ", "BRAM", ""}}}), (Answer{true, "null"}));
  EXPECT_EQ(file(".vorin/ai/codex-dismissed.json"),
            "{\n  \"v\": 1,\n  \"names\": [\n    \"bram\",\n    \"mara\"\n  ]\n}\n");
  EXPECT_EQ(call("ai_codex_candidates"), (Answer{true, "[]"}));
}

TEST_F(AiSettingsCommands, McpInfoNamesTheOpenProject) {
  const json info = answer_of(call("ai_mcp_info"));
  EXPECT_EQ(info.at("project"), root().string());
  EXPECT_TRUE(info.at("exe").get<std::string>().ends_with("/vorin-mcp"));
  EXPECT_EQ(info.at("claude_code"),
            "claude mcp add vorin -- \"" + info.at("exe").get<std::string>() + "\" \"" + root().string() + "\"");
  (void)state_->close_open_project();
  EXPECT_EQ(answer_of(call("ai_mcp_info")).at("project"), nullptr);
}

class AiSettingsCommandsInProfile : public AiSettingsCommands {
 protected:
  AiSettingsCommandsInProfile() : AiSettingsCommands(AiSessionServices{std::string("work")}) {}
};

TEST_F(AiSettingsCommandsInProfile, KeepTheirFileAndKeysApart) {
  ASSERT_TRUE(call("ai_key_set", {{"provider", "openai"}, {"key", "sk-work"}}).ok);
  EXPECT_TRUE(stores_.contains("vorin-ai-work"));
  EXPECT_FALSE(stores_.contains("vorin-ai"));
  EXPECT_TRUE(fs::exists(data_folder() / "profiles" / "work" / "ai.json"));
  EXPECT_FALSE(fs::exists(data_folder() / "ai.json"));
}

class AiSettingsCommandsWithoutDataFolder : public AiSettingsCommands {
 protected:
  AiSettingsCommandsWithoutDataFolder() : AiSettingsCommands(AiSessionServices{std::nullopt, false}) {}
};

TEST_F(AiSettingsCommandsWithoutDataFolder, FailWithTheReason) {
  const Answer answer = call("ai_overview");
  ASSERT_FALSE(answer.ok);
  EXPECT_EQ(json::parse(answer.json).at("kind"), "io");
  EXPECT_TRUE(json::parse(answer.json).at("message").get<std::string>().starts_with(
      "i/o error at app data: no app data folder: "))
      << answer;
}

}  // namespace
}  // namespace vorin::test

// Browser sign-in and signing out through the dispatcher, against a fake
// provider and sign-in service on 127.0.0.1 and a fake browser: OpenRouter's
// key through the loopback redirect, a cancel of the waiting sign-in by its
// number, the account sign-in that is not offered yet, the providers that
// sign in with a typed key, and signing out with and without a revoke.

#include <future>

#include "commands/ai_provider_session.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

const std::string& not_found = listener_not_found;
const std::string& unknown_signin = listener_unknown_signin;

class AiSigninCommands : public AiProviderSession {
 protected:
  std::vector<std::string> opened() const {
    std::lock_guard lock(world_->mutex);
    return world_->browser ? world_->browser->opened() : std::vector<std::string>{};
  }
  bool browser_opened() const {
    for (int i = 0; i < 500 && opened().empty(); ++i) std::this_thread::sleep_for(10ms);
    return !opened().empty();
  }
};

// The writer's browser asks for an icon, comes back from a stale tab, then
// from this sign-in with its code.
TEST_F(AiSigninCommands, OpenrouterSignInStoresTheKeyTheCodeWasExchangedFor) {
  world_->browser_script = [](const std::string& url) {
    const std::string state = url_query_value(url, "state");
    return std::vector<RawExchange>{
        RawExchange{get_request("/favicon.ico")},
        RawExchange{get_request(callback_target(url, "?state=stale&code=old"))},
        RawExchange{get_request(callback_target(url, "?code=c1&state=" + state))},
    };
  };
  world_->provider.enqueue(ScriptedResponse::ok(R"({"key":"sk-or-v1-abc"})", "application/json"));
  const json answer = answer_of(call("ai_signin", {{"provider", "openrouter"}, {"job", 3}}));
  EXPECT_EQ(answer["kind"], "ok") << answer;
  EXPECT_EQ(answer["status"]["id"], "openrouter");
  EXPECT_EQ(answer["status"]["connected"], true);
  EXPECT_EQ(world_->keys->entries(), (std::map<std::string, std::string>{{"openrouter", "sk-or-v1-abc"}}));

  ASSERT_EQ(opened().size(), 1u);
  EXPECT_TRUE(opened()[0].starts_with(world_->provider.url("/auth?callback_url=http%3A%2F%2Flocalhost%3A")));
  const std::vector<std::string> answers = world_->browser->answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], not_found);
  EXPECT_EQ(answers[1], unknown_signin);
  EXPECT_TRUE(answers[2].starts_with("HTTP/1.1 200 OK\r\n"));
  ASSERT_EQ(world_->provider.request_count(), 1u);
  EXPECT_EQ(world_->provider.requests()[0].target, "/api/v1/auth/keys");
  EXPECT_EQ(json::parse(world_->provider.requests()[0].body)["code"], "c1");
}

TEST_F(AiSigninCommands, ACancelByItsNumberEndsTheWaitingSignIn) {
  auto signin = call_async("ai_signin", {{"provider", "openrouter"}, {"job", 4}});
  ASSERT_TRUE(browser_opened());
  EXPECT_EQ(call("ai_signin_cancel", {{"job", 4}}), (Answer{true, "null"}));
  ASSERT_EQ(signin.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer_of(signin.get()), json::parse(R"({"kind":"failed","failure":"cancelled","detail":null})"));
  EXPECT_EQ(world_->keys->entries(), (std::map<std::string, std::string>{}));
  EXPECT_EQ(world_->provider.request_count(), 0u);

  // A number no sign-in runs under is no error, and a sign-in that then starts under it is cancelled at once.
  EXPECT_EQ(call("ai_signin_cancel", {{"job", 77}}), (Answer{true, "null"}));
  EXPECT_EQ(answer_of(call("ai_signin", {{"provider", "openrouter"}, {"job", 77}}))["failure"], "cancelled");
  EXPECT_EQ(opened().size(), 1u);
  EXPECT_FALSE(call("ai_signin_cancel").ok);  // the job is required
}

TEST_F(AiSigninCommands, TheAccountSignInIsNotOfferedYet) {
  testing::internal::CaptureStderr();
  const Answer answer = call("ai_signin", {{"provider", "chatgpt"}, {"job", 5}});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, (Answer{true, R"({"kind":"failed","failure":"not_available_yet","detail":null})"}));
  EXPECT_TRUE(opened().empty());
  std::size_t lines = 0;
  for (std::size_t at = log.find("sign-in to chatgpt failed"); at != std::string::npos;
       at = log.find("sign-in to chatgpt failed", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_NE(log.find("[vorin] ai: sign-in to chatgpt failed: not_available_yet\n"), std::string::npos) << log;
}

TEST_F(AiSigninCommands, ProvidersWithATypedKeyHaveNoBrowserSignIn) {
  for (const char* provider : {"anthropic", "openai", "gemini", "ollama", "custom"}) {
    EXPECT_EQ(call("ai_signin", {{"provider", provider}, {"job", 6}}),
              (Answer{false, std::string(R"({"kind":"invalid","message":"invalid request: )") + provider +
                                 R"( has no browser sign-in"})"}));
  }
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(call("ai_signin", {{"provider", "openrouter"}}).ok);  // the job is required
}

TEST_F(AiSigninCommands, SigningOutOfAKeyProviderRemovesItsKey) {
  ASSERT_TRUE(call("ai_key_set", {{"provider", "openai"}, {"key", "sk-test"}}).ok);
  ASSERT_TRUE(call("ai_key_set", {{"provider", "gemini"}, {"key", "g-test"}}).ok);
  const json answer = answer_of(call("ai_signout", {{"provider", "openai"}}));
  EXPECT_EQ(answer["revoked"], nullptr);
  EXPECT_EQ(answer["status"]["id"], "openai");
  EXPECT_EQ(answer["status"]["connected"], false);
  EXPECT_EQ(world_->keys->entries(), (std::map<std::string, std::string>{{"gemini", "g-test"}}));
  world_->keys->fail("delete", "no reply");
  EXPECT_EQ(json::parse(call("ai_signout", {{"provider", "gemini"}}).json)["kind"], "io");
  EXPECT_EQ(world_->provider.request_count(), 0u);
}

// The account is forgotten whatever the sign-in service answers the revoke;
// the registered client stays for the next sign-in.
TEST_F(AiSigninCommands, SigningOutOfTheAccountRevokesItsTokenAndForgetsIt) {
  struct Case {
    int status;
    std::string body;
    bool revoked;
  };
  for (const Case& c : {Case{200, "{}", true}, Case{200, "", true}, Case{400, R"({"error":"invalid"})", false}}) {
    ASSERT_TRUE(call("ai_overview").ok);
    const fs::path file = data_folder() / "ai.json";
    json settings = json::parse(read_file(file));
    settings["chatgpt"] = {{"client_id", "c1"}, {"sub", "u1"}, {"account", "a@b.example"}, {"plan_usage", true}};
    write_file(file, settings.dump());
    ASSERT_TRUE(world_->keys->keychain_write("chatgpt:c1", "rt-1"));
    ScriptedResponse revoke = ScriptedResponse::with_status(c.status);
    revoke.body = {{0ms, c.body}};
    const std::size_t before = world_->provider.request_count();
    world_->provider.enqueue(std::move(revoke));

    const json answer = answer_of(call("ai_signout", {{"provider", "chatgpt"}}));
    EXPECT_EQ(answer["revoked"], c.revoked) << c.status << c.body;
    EXPECT_EQ(answer["status"]["connected"], false);
    EXPECT_EQ(answer["status"]["account"], nullptr);
    ASSERT_EQ(world_->provider.request_count(), before + 1);
    const RecordedRequest request = world_->provider.requests().back();
    EXPECT_EQ(request.target, "/api/accounts/oauth/revoke");
    EXPECT_NE(request.body.find("token=rt-1"), std::string::npos) << request.body;
    EXPECT_EQ(world_->keys->entries(), (std::map<std::string, std::string>{}));
    const json saved = json::parse(read_file(file))["chatgpt"];
    EXPECT_EQ(saved["client_id"], "c1");
    EXPECT_EQ(saved.value("sub", json()), nullptr);
    EXPECT_EQ(saved.value("account", json()), nullptr);
  }
  // Nothing stored: nothing to revoke, still an answer.
  const std::size_t before = world_->provider.request_count();
  EXPECT_EQ(answer_of(call("ai_signout", {{"provider", "chatgpt"}}))["revoked"], false);
  EXPECT_EQ(world_->provider.request_count(), before);
}

}  // namespace
}  // namespace vorin::test

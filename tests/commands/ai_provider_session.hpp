#pragma once
// An open project whose AI service talks to a fake provider: every provider
// origin points at one scripted server on 127.0.0.1, keys go to a credential
// store in memory, events sent to the front end are kept, and the browser is
// a fake one that runs a scripted series of requests against the sign-in's
// listener.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/binder_session_fixture.hpp"
#include "core/ai/ai_http.hpp"
#include "support/fake_key_store.hpp"
#include "support/loopback_browser.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {

struct SentEvent {
  std::string name;
  nlohmann::json payload;
};

// What the session's services reach; lives before the session and after it.
struct FakeProviderWorld {
  ScriptedHttpServer provider;
  AiHttpLimits limits = default_limits();
  std::shared_ptr<FakeKeyStore> keys = std::make_shared<FakeKeyStore>("vorin-ai");
  FakeBrowser::Script browser_script = [](const std::string&) { return std::vector<RawExchange>{}; };
  std::unique_ptr<FakeBrowser> browser;
  mutable std::mutex mutex;
  std::vector<SentEvent> events;

  static AiHttpLimits default_limits() {
    AiHttpLimits limits;
    limits.connect = std::chrono::seconds(2);
    limits.answer_start = limits.local_idle = limits.cloud_idle = std::chrono::seconds(5);
    limits.cloud_total = limits.local_total = std::chrono::seconds(20);
    limits.sign_in_wait = std::chrono::seconds(20);
    return limits;
  }

  std::vector<SentEvent> sent() const {
    std::lock_guard lock(mutex);
    return events;
  }

  // The services hold the world, so that it outlives the app state.
  static AppServices services(const std::shared_ptr<FakeProviderWorld>& world, const std::filesystem::path& temp) {
    AppServices made;
    const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (temp / "data").string()},
                                                 {"HOME", (temp / "home").string()}};
    made.env = [env](const char* name) -> std::optional<std::string> {
      const auto found = env.find(name);
      if (found == env.end()) return std::nullopt;
      return found->second;
    };
    made.key_store = [world](const std::string&) -> std::shared_ptr<KeyStore> { return world->keys; };
    made.ai_transport = [world]() -> Result<std::shared_ptr<AiHttp>> {
      const std::string base = world->provider.url("");
      auto http = TRY(ai_http_new({base, base, base, base, base, base}, world->limits, false));
      return std::make_shared<AiHttp>(std::move(http));
    };
    made.send_event = [world](std::string_view name, std::string_view payload) -> Result<void, std::string> {
      std::lock_guard lock(world->mutex);
      world->events.push_back({std::string(name), nlohmann::json::parse(payload)});
      return {};
    };
    made.url_opener = [world](const std::string& url) -> Result<void, std::string> {
      std::lock_guard lock(world->mutex);
      if (!world->browser) world->browser = std::make_unique<FakeBrowser>(world->browser_script);
      world->browser->open(url);
      return {};
    };
    return made;
  }
};

class AiProviderSession : public ProjectSession {
 protected:
  explicit AiProviderSession(std::shared_ptr<FakeProviderWorld> world = std::make_shared<FakeProviderWorld>())
      : ProjectSession([world](const std::filesystem::path& temp) { return FakeProviderWorld::services(world, temp); }),
        world_(std::move(world)) {}

  std::filesystem::path data_folder() const { return dir_.path() / "data" / "app.vorin.Vorin"; }

  nlohmann::json answer_of(const Answer& answer) {
    EXPECT_TRUE(answer.ok) << answer;
    return nlohmann::json::parse(answer.ok ? answer.json : "null");
  }

  // The command's answer, awaited on a thread of its own.
  std::future<Answer> call_async(const std::string& name, nlohmann::json args) {
    return std::async(std::launch::async, [this, name, args] { return call(name, args); });
  }

  // Waits up to a few seconds for the provider to have read `count` requests.
  bool provider_reached(std::size_t count) const {
    for (int i = 0; i < 500 && world_->provider.request_count() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return world_->provider.request_count() >= count;
  }

  // The provider's models listed once, as the writer does in the settings, so that later
  // calls ask for no list of their own; what they send is counted after it.
  void list_models(const std::string& provider, const std::string& reply) {
    world_->provider.enqueue(ScriptedResponse::ok(reply, "application/json"));
    EXPECT_TRUE(call("ai_models", {{"provider", provider}, {"refresh", true}}).ok);
    listed_ = world_->provider.request_count();
  }
  std::vector<RecordedRequest> requests_after_listing() const {
    auto all = world_->provider.requests();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(listed_));
    return all;
  }
  std::size_t request_count_after_listing() const { return world_->provider.request_count() - listed_; }

  std::shared_ptr<FakeProviderWorld> world_;
  std::size_t listed_ = 0;
};

}  // namespace vorin::test

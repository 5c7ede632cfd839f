// The credential store over the Secret Service, against a stand-in service
// (tests/support/fake_secret_service.py) on a private session bus of
// dbus-run-session: write, read, replace, delete twice, a service name of
// another profile, a locked collection that never answers, and no service.
// `secret-tool` reads back what was stored. Each scenario runs in a child of
// its own, since a process keeps its first bus connection.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/secrets/secret_service.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"
#include "support/test_in_child.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kFakeService = std::string(VORIN_SOURCE_DIR) + "/tests/support/fake_secret_service.py";

// Runs the disabled test of this suite in a child, under `wrapper` when given.
void run_scenario(const std::string& name, const std::vector<std::string>& env, bool own_session) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args{"--gtest_also_run_disabled_tests", "--gtest_filter=SecretServiceChild." + name};
  std::string program = self;
  if (own_session) {
    args.insert(args.begin(), {"--", self});
    program = "/usr/bin/dbus-run-session";
  }
  std::vector<std::string> child_env = env;
  child_env.push_back(std::string(kChildTaskVariable) + "=" + name);
  ChildProcess child(program, child_env, std::nullopt, args);
  child.close_input();
  std::string output;
  for (const auto& line : child.read_all(60s)) output += line + "\n";
  EXPECT_EQ(child.wait(60s), 0) << output;
}

TEST(SecretService, StoresReadsReplacesAndDeletesEntries) { run_scenario("DISABLED_Entries", {}, true); }

TEST(SecretService, ALockedCollectionFailsWithinTheLimit) { run_scenario("DISABLED_Locked", {}, true); }

TEST(SecretService, WithoutAReachableServiceFailsToOpen) {
  run_scenario("DISABLED_NoService", {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vorin-test-bus"}, false);
}

// The stand-in service on the child's bus, stopped with the child.
class FakeSecretService {
 public:
  explicit FakeSecretService(const fs::path& lock_file)
      : process_("/usr/bin/python3", {}, std::nullopt, {kFakeService, lock_file.string()}) {
    ready_ = process_.read_line(20s) == std::optional<std::string>("ready");
  }
  ~FakeSecretService() { process_.signal(SIGTERM); }
  bool ready() const { return ready_; }

 private:
  ChildProcess process_;
  bool ready_ = false;
};

// What `secret-tool lookup service S account A` prints, or none when it fails.
std::optional<std::string> secret_tool_lookup(const std::string& service, const std::string& account) {
  // The secret is printed without a line feed: the shell adds one.
  ChildProcess tool("/bin/sh", {}, std::nullopt,
                    {"-c", "secret-tool lookup service \"$0\" account \"$1\"; s=$?; echo; exit $s", service,
                     account});
  tool.close_input();
  const auto lines = tool.read_all(20s);
  if (tool.wait(20s) != 0) return std::nullopt;
  std::string out;
  for (const auto& line : lines) out += line;
  return out;
}

// How many items `secret-tool search --all` finds for the pair.
int secret_tool_count(const std::string& service, const std::string& account) {
  ChildProcess tool("/usr/bin/secret-tool", {}, std::nullopt,
                    {"search", "--all", "service", service, "account", account});
  tool.close_input();
  int items = 0;
  for (const auto& line : tool.read_all(20s)) items += line.starts_with("[/") ? 1 : 0;
  tool.wait(20s);
  return items;
}

class SecretServiceChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!child_task()) GTEST_SKIP() << "runs only in its child";
  }
};

TEST_F(SecretServiceChild, DISABLED_Entries) {
  TempDir dir;
  FakeSecretService service(dir / "locked");
  ASSERT_TRUE(service.ready());

  EXPECT_EQ(secret_service_read("vorin-ai", "openai").value(), std::nullopt);
  ASSERT_TRUE(secret_service_write("vorin-ai", "openai", "sk-first").ok());
  EXPECT_EQ(secret_service_read("vorin-ai", "openai").value(), std::optional<std::string>("sk-first"));
  EXPECT_EQ(secret_tool_lookup("vorin-ai", "openai"), std::optional<std::string>("sk-first"));

  ASSERT_TRUE(secret_service_write("vorin-ai", "openai", "sk-second").ok());
  EXPECT_EQ(secret_service_read("vorin-ai", "openai").value(), std::optional<std::string>("sk-second"));
  EXPECT_EQ(secret_tool_count("vorin-ai", "openai"), 1);

  // Another profile's service name sees nothing of it; an entry another tool stored is read.
  EXPECT_EQ(secret_service_read("vorin-ai-work", "openai").value(), std::nullopt);
  ASSERT_TRUE(secret_service_write("vorin-ai-work", "custom:a1b2c3d4", "k-work").ok());
  EXPECT_EQ(secret_tool_lookup("vorin-ai-work", "custom:a1b2c3d4"), std::optional<std::string>("k-work"));
  EXPECT_EQ(secret_service_read("vorin-ai", "custom:a1b2c3d4").value(), std::nullopt);

  ASSERT_TRUE(secret_service_delete("vorin-ai", "openai").ok());
  ASSERT_TRUE(secret_service_delete("vorin-ai", "openai").ok());
  EXPECT_EQ(secret_service_read("vorin-ai", "openai").value(), std::nullopt);
  EXPECT_EQ(secret_tool_lookup("vorin-ai", "openai"), std::nullopt);
  EXPECT_EQ(secret_service_read("vorin-ai-work", "custom:a1b2c3d4").value(), std::optional<std::string>("k-work"));
}

TEST_F(SecretServiceChild, DISABLED_Locked) {
  TempDir dir;
  FakeSecretService service(dir / "locked");
  ASSERT_TRUE(service.ready());
  ASSERT_TRUE(secret_service_write("vorin-ai", "gemini", "g-1").ok());
  write_file(dir / "locked", "");

  const auto started = std::chrono::steady_clock::now();
  auto written = secret_service_write("vorin-ai", "openai", "sk-1", 300ms);
  auto read = secret_service_read("vorin-ai", "gemini", 300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().operation, "write");
  EXPECT_NE(written.error().message.find("did not answer in time"), std::string::npos) << written.error().message;
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().operation, "read");
  EXPECT_EQ(read.error().message.find("g-1"), std::string::npos);

  fs::remove(dir / "locked");
  EXPECT_EQ(secret_service_read("vorin-ai", "gemini").value(), std::optional<std::string>("g-1"));
}

TEST_F(SecretServiceChild, DISABLED_NoService) {
  for (const auto& error : {secret_service_read("vorin-ai", "openai").error(),
                            secret_service_write("vorin-ai", "openai", "sk-1").error(),
                            secret_service_delete("vorin-ai", "openai").error()}) {
    EXPECT_EQ(error.operation, "open");
    EXPECT_FALSE(error.message.empty());
  }
}

}  // namespace
}  // namespace vorin::test

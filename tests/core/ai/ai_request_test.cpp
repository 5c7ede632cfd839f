/*
 * Checks how a prompt, a provider target, a credential and a reasoning step become an HTTP
 * request. Shared builders supply the prompts and targets, and each case changes only what it is
 * about. Whole requests are compared with stored golden files, and narrower tests cover single
 * rules of each dialect. The last two tests deal with numbers: how large an output a request may
 * ask for, and the token estimate for a text.
 */
#include "core/ai/ai_request.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/ai/ai_message_parts.hpp"
#include "core/ai/token_estimate.hpp"
#include "platform/json/json_value_writer.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Holds one golden file per case along with the Python script that checks key order.
const fs::path golden_dir = fs::path(VORIN_TEST_DATA_DIR) / "ai" / "requests";

AiPrompt prompt_with_context() {
  AiPrompt prompt;
  prompt.model = "test-model";
  prompt.system = "You help a novelist.";
  prompt.context = "S1 The Harbour\nThe boats came in at dawn.";
  prompt.task = "Who arrives first?";
  prompt.max_tokens = 4000;
  prompt.think = 3;
  return prompt;
}

// The context is reset rather than set to an empty string, so the request builders see it as
// absent.
AiPrompt prompt_without_context() {
  AiPrompt prompt = prompt_with_context();
  prompt.context.reset();
  prompt.think = 0;
  return prompt;
}

AiCallTarget target_of(AiProviderId provider) {
  AiCallTarget target;
  target.provider = provider;
  // The list is positional, so its order has to follow the declaration of origins. The .test
  // domain is reserved and never resolves publicly, so these addresses serve only to recognise the
  // URL that was built.
  target.origins = {"https://anthropic.test", "https://openai.test", "https://gemini.test",
                    "https://openrouter.test", "https://signin.test", "https://signin.test"};
  target.context_window = 200000;
  target.ollama_context = 32768;
  return target;
}

// Neither a reasoning plan nor extra output for thinking; the second member is the flag that the
// OutputCap test calls spends_output.
ReasoningStep bare() { return {ReasoningPlan::none(), false}; }

std::string request_text(const AiHttpRequest& request) {
  // Headers are written as an array of pairs, because a JSON object would sort them and hide a
  // change in their order. Starting from an empty array also gives [] and not null when there are
  // none.
  json headers = json::array();
  for (const auto& [name, value] : request.headers) headers.push_back({name, value});
  // A body that holds something other than JSON is written as null instead of throwing.
  const json* body = std::get_if<json>(&request.body);
  return json_value_text({{"url", request.url}, {"headers", headers}, {"post", request.post},
                          {"body", body ? *body : json()}},
                         JsonLayout::pretty) +
         "\n";
}

std::string read_file(const fs::path& path) {
  // Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as an empty
  // string, so a case without its golden file fails on the comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every object of a written body keeps its keys in ascending byte order.
bool keys_sorted_everywhere(const nlohmann::ordered_json& value) {
  // Needs ordered_json, which remembers the order in the text; plain json sorts keys while parsing
  // and would make any input pass.
  if (value.is_object()) {
    std::string previous;
    // The flag is needed because an empty key is legal in JSON. Compared with the initial empty
    // previous, a first key of "" would be taken for disorder.
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first && !(previous < key)) return false;
      previous = key;
      first = false;
      if (!keys_sorted_everywhere(member)) return false;
    }
  } else if (value.is_array()) {
    for (const auto& element : value) {
      if (!keys_sorted_everywhere(element)) return false;
    }
  }
  return true;
}

struct BodyCase {
  // Also the stem of the golden file, so renaming a case means renaming its file.
  const char* name;
  AiCallTarget target;
  AiPrompt prompt;
  std::string credential;
  ReasoningStep step;
};

std::vector<BodyCase> body_cases() {
  std::vector<BodyCase> cases;
  cases.push_back({"openai", target_of(AiProviderId::openai), prompt_with_context(), "sk-test",
                   {ReasoningPlan::of_effort("high"), true}});
  cases.push_back({"openai_bare", target_of(AiProviderId::openai), prompt_without_context(), "sk-test", bare()});
  cases.push_back({"chatgpt", target_of(AiProviderId::chatgpt), prompt_with_context(), "access-token",
                   {ReasoningPlan::of_effort("low"), true}});
  cases.push_back({"anthropic", target_of(AiProviderId::anthropic), prompt_with_context(), "ak-test",
                   {ReasoningPlan::of_effort("medium"), true}});
  cases.push_back({"anthropic_bare", target_of(AiProviderId::anthropic), prompt_without_context(), "ak-test", bare()});
  {
    BodyCase c{"gemini_level", target_of(AiProviderId::gemini), prompt_with_context(), "gk-test",
               {ReasoningPlan::of_level("HIGH"), true}};
    // The slash and the space make the golden URL depend on escaping.
    c.prompt.model = "gemini-3-pro/preview 1";
    cases.push_back(c);
  }
  cases.push_back({"gemini_budget", target_of(AiProviderId::gemini), prompt_without_context(), "gk-test",
                   {ReasoningPlan::of_budget(128), true}});
  cases.push_back({"openrouter_bare", target_of(AiProviderId::openrouter), prompt_without_context(), "or-test", bare()});
  {
    BodyCase c{"openrouter_effort_listed", target_of(AiProviderId::openrouter), prompt_with_context(), "or-test",
               {ReasoningPlan::of_effort("high"), true}};
    c.target.reasoning_support = {ReasoningSupport::State::listed, false, {}};
    cases.push_back(c);
  }
  {
    BodyCase c{"openrouter_routing_unknown", target_of(AiProviderId::openrouter), prompt_with_context(), "or-test",
               {ReasoningPlan::of_effort("low"), false}};
    // The keys are given out of order and come out sorted, but an array keeps its sequence: b-host
    // must stay before a-host.
    c.target.openrouter_provider = json{{"zdr", true}, {"order", {"b-host", "a-host"}}, {"allow_fallbacks", false}};
    cases.push_back(c);
  }
  {
    BodyCase c{"ollama", target_of(AiProviderId::ollama), prompt_with_context(), "",
               {ReasoningPlan::of_json("low"), true}};
    // Both sizes lie above the 32768 limit that the OutputCap test expects for this provider, so
    // that limit is what applies here.
    c.target.context_window = 131072;
    c.target.ollama_context = 131072;
    cases.push_back(c);
  }
  {
    BodyCase c{"custom_anthropic", target_of(AiProviderId::custom), prompt_with_context(), "ck-test",
               {ReasoningPlan::of_effort("high"), true}};
    c.target.endpoint = AiCustomEndpoint{"e1", "http://127.0.0.1:8080", AiEndpointFormat::anthropic_messages, true};
    cases.push_back(c);
  }
  {
    BodyCase c{"custom_chat_no_key", target_of(AiProviderId::custom), prompt_with_context(), "",
               {ReasoningPlan::of_effort("high"), true}};
    c.target.endpoint = AiCustomEndpoint{"e2", "https://llm.example/v1", AiEndpointFormat::openai_chat, false};
    cases.push_back(c);
  }
  return cases;
}

// The request of each dialect against its golden file (VORIN_UPDATE_GOLDEN=1
// writes them anew), with the body's keys in byte order at every level, by
// our own check and by Python's JSON reader.
TEST(AiRequest, BodiesPerDialect) {
  // Only the presence of the variable counts, so even VORIN_UPDATE_GOLDEN=0 rewrites the files.
  const bool update = std::getenv("VORIN_UPDATE_GOLDEN") != nullptr;
  test::TempDir dir;
  std::string written_bodies;
  for (const BodyCase& c : body_cases()) {
    SCOPED_TRACE(c.name);
    const AiHttpRequest request = build_ai_request(c.target, c.prompt, c.credential, c.step);
    EXPECT_TRUE(request.post);
    const std::string text = request_text(request);
    const fs::path golden = golden_dir / (std::string(c.name) + ".json");
    // The temporary stream closes at the end of this statement, so the comparison below reads the
    // finished file. In this mode it therefore compares a text with itself.
    if (update) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, read_file(golden));

    // The body is written a second time without the pretty layout, and the order check works on
    // that text rather than on the value in memory.
    const std::string body = json_value_text(std::get<json>(request.body));
    EXPECT_TRUE(keys_sorted_everywhere(nlohmann::ordered_json::parse(body))) << body;
    const fs::path body_file = dir.path() / (std::string(c.name) + ".json");
    std::ofstream(body_file, std::ios::binary) << body;
    // The quoted paths are collected so that one Python run after the loop covers all bodies.
    written_bodies += " '" + body_file.string() + "'";
  }
  // Skipping comes last on purpose of order: the golden and key checks above have already run, and
  // their failures still count.
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  const std::string command = "/usr/bin/python3 '" + (golden_dir / "check_sorted_keys.py").string() + "'" + written_bodies;
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// Shows that both checkers can fail, without which the sorted-key checks above would prove little.
// The middle sample hides the disorder in an object inside an array, so it is caught only by
// descending through both. Byte order puts "B" (0x42) before "a" (0x61), which makes the third
// sample sorted.
TEST(AiRequest, SortedKeyCheckCatchesDisorder) {
  EXPECT_FALSE(keys_sorted_everywhere(nlohmann::ordered_json::parse(R"({"b":1,"a":2})")));
  EXPECT_FALSE(keys_sorted_everywhere(nlohmann::ordered_json::parse(R"({"a":[{"z":1,"y":2}]})")));
  EXPECT_TRUE(keys_sorted_everywhere(nlohmann::ordered_json::parse(R"({"B":1,"a":{"c":[{"d":1,"e":2}]}})")));
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  test::TempDir dir;
  const fs::path file = dir.path() / "disorder.json";
  std::ofstream(file, std::ios::binary) << R"({"a":{"y":1,"x":2}})";
  // A failure is expected here, so what the script prints to standard output is discarded.
  const std::string command = "/usr/bin/python3 '" + (golden_dir / "check_sorted_keys.py").string() + "' '" +
                              file.string() + "' > /dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(AiRequest, DialectDetails) {
  // Returns a copy, so it may be called on a temporary request.
  const auto body_of = [](const AiHttpRequest& request) { return std::get<json>(request.body); };
  {
    SCOPED_TRACE("no context: one user message, no cached block");
    const AiPrompt prompt = prompt_without_context();
    EXPECT_EQ(chat_messages_json(prompt).size(), 1u);
    const json anthropic = anthropic_messages_json(prompt, 10);
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(anthropic["system"].size(), 1u);
    EXPECT_FALSE(anthropic["system"][0].contains("cache_control"));
    EXPECT_EQ(body_of(build_ai_request(target_of(AiProviderId::openai), prompt, "k", bare()))["input"].size(), 1u);
    EXPECT_EQ(body_of(build_ai_request(target_of(AiProviderId::gemini), prompt, "k", bare()))["contents"][0]["parts"].size(),
              1u);
  }
  {
    SCOPED_TRACE("chatgpt never sends max_output_tokens, openai always");
    EXPECT_FALSE(body_of(build_ai_request(target_of(AiProviderId::chatgpt), prompt_with_context(), "t", bare()))
                     .contains("max_output_tokens"));
    EXPECT_TRUE(body_of(build_ai_request(target_of(AiProviderId::openai), prompt_with_context(), "t", bare()))
                    .contains("max_output_tokens"));
  }
  {
    SCOPED_TRACE("openrouter routing");
    AiCallTarget target = target_of(AiProviderId::openrouter);
    const ReasoningStep effort{ReasoningPlan::of_effort("low"), false};
    EXPECT_FALSE(body_of(build_ai_request(target, prompt_with_context(), "k", bare())).contains("provider"));
    // The routing demand appears only when an effort is asked for and the model is known to
    // support reasoning. With support unknown or none, or with the bare step above, the body has
    // no provider member at all.
    for (const auto state : {ReasoningSupport::State::unknown, ReasoningSupport::State::none}) {
      target.reasoning_support.state = state;
      EXPECT_FALSE(body_of(build_ai_request(target, prompt_with_context(), "k", effort)).contains("provider"));
    }
    for (const auto state : {ReasoningSupport::State::any, ReasoningSupport::State::listed}) {
      target.reasoning_support.state = state;
      // The extra parentheses keep the macro from splitting the braced value at its comma.
      EXPECT_EQ(body_of(build_ai_request(target, prompt_with_context(), "k", effort))["provider"],
                (json{{"require_parameters", true}}));
    }
  }
  {
    SCOPED_TRACE("custom endpoint with an empty key sends no credential");
    AiCallTarget target = target_of(AiProviderId::custom);
    // The two formats carry the key in different headers, so both names are checked for both.
    for (const auto format : {AiEndpointFormat::openai_chat, AiEndpointFormat::anthropic_messages}) {
      target.endpoint = AiCustomEndpoint{"e", "http://localhost:1234/v1", format, true};
      const AiHttpRequest request = build_ai_request(target, prompt_with_context(), "", bare());
      for (const auto& header : request.headers) {
        EXPECT_NE(header.first, "authorization");
        EXPECT_NE(header.first, "x-api-key");
      }
    }
  }
  {
    SCOPED_TRACE("a Gemini model id is one path component");
    AiPrompt prompt = prompt_without_context();
    // Left unescaped, the slash would split the id into two path segments.
    prompt.model = "a/b c";
    EXPECT_EQ(build_ai_request(target_of(AiProviderId::gemini), prompt, "k", bare()).url,
              "https://gemini.test/v1beta/models/a%2Fb%20c:streamGenerateContent?alt=sse");
  }
}

TEST(AiRequest, OutputCap) {
  constexpr std::uint32_t max32 = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    const char* what;
    AiProviderId provider;
    std::uint32_t context;
    std::uint32_t ollama_context;
    std::optional<std::uint32_t> max_output;
    std::uint32_t asked;
    std::uint8_t think;
    bool spends_output;
    std::size_t prompt_chars;  // ASCII characters of the task: a quarter token each
    std::uint32_t cap;
  };
  // A task of 4000 characters is 1000 tokens; held = 1000 + 50 + 256 = 1306.
  const std::vector<Case> cases = {
      {"asked size, ample room", AiProviderId::openai, 200000, 0, std::nullopt, 4000, 0, false, 4000, 4000},
      {"high level reserves 32000", AiProviderId::openai, 200000, 0, std::nullopt, 4000, 3, true, 4000, 36000},
      {"medium level reserves 24000", AiProviderId::openai, 200000, 0, std::nullopt, 4000, 2, true, 4000, 28000},
      {"low level reserves 16000", AiProviderId::openai, 200000, 0, std::nullopt, 4000, 1, true, 4000, 20000},
      {"no level reserves 16000", AiProviderId::openai, 200000, 0, std::nullopt, 4000, 0, true, 4000, 20000},
      {"the model's output limit", AiProviderId::openai, 200000, 0, 10000, 4000, 3, true, 4000, 10000},
      {"an output limit below the asked size", AiProviderId::openai, 200000, 0, 1000, 4000, 3, true, 4000, 4000},
      {"the room left", AiProviderId::anthropic, 20000, 0, std::nullopt, 4000, 3, true, 4000, 20000 - 1306},
      {"room exactly the asked size", AiProviderId::anthropic, 5306, 0, std::nullopt, 4000, 3, true, 4000, 4000},
      {"a full context keeps the floor", AiProviderId::anthropic, 1000, 0, std::nullopt, 4000, 3, true, 4000, 4000},
      {"a context smaller than the held room", AiProviderId::anthropic, 1306, 0, std::nullopt, 4000, 0, true, 4000,
       4000},
      {"ollama context capped at 32768", AiProviderId::ollama, 131072, 131072, std::nullopt, 4000, 3, true, 4000,
       32768 - 1306},
      {"ollama uses its own context", AiProviderId::ollama, 131072, 8192, std::nullopt, 4000, 3, true, 4000,
       8192 - 1306},
      {"sums saturate", AiProviderId::openai, max32, 0, std::nullopt, max32 - 10, 3, true, 4000, max32 - 10},
      {"huge prompt", AiProviderId::openai, max32, 0, std::nullopt, 100, 1, true, 40000000, 16100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiCallTarget target = target_of(c.provider);
    target.context_window = c.context;
    target.ollama_context = c.ollama_context;
    target.max_output = c.max_output;
    AiPrompt prompt;
    prompt.task = std::string(c.prompt_chars, 'x');
    prompt.max_tokens = c.asked;
    prompt.think = c.think;
    // The plan stays none in every row, so the reserve follows from the flag and the think level
    // alone.
    const ReasoningStep step{ReasoningPlan::none(), c.spends_output};
    EXPECT_EQ(ai_output_cap(target, prompt, step), c.cap);
  }
}

TEST(AiRequest, TokenEstimates) {
  struct Case {
    const char* text;
    std::uint32_t tokens;
  };
  // Han, kana and Hangul characters count as one token each, other characters as a quarter, and
  // the sum is rounded up: two ideographs, a space and two letters make 2.75, hence 3. Characters
  // are counted and not bytes, so a four-byte emoji is still a quarter.
  const std::vector<Case> cases = {
      {"", 0},
      {"abcd", 1},
      {"abcde", 2},
      {"\xE6\xBC\xA2", 1},                      // 漢
      {"\xE6\xBC\xA2\xE5\xAD\x97 ab", 3},       // 漢字 and three quarters
      {"\xED\x95\x9C", 1},                      // 한
      {"\xE3\x81\x8B\xE3\x82\xAB", 2},          // か カ
      {"\xF0\xA0\x80\x80", 1},                  // U+20000
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1},  // two emoji: two quarters
      {"\xC3\xA9t\xC3\xA9", 1},                 // été: three characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(estimate_tokens(c.text), c.tokens);
  }
  AiPrompt prompt;
  prompt.system = "abcd";
  prompt.context = "abcdefgh";
  prompt.task = "a";
  // Thirteen characters are 3.25 tokens, rounded up to 4. Rounding each part separately, 1 + 2 +
  // 1, gives the same figure.
  EXPECT_EQ(estimate_prompt_tokens(prompt), 4u);
}

}  // namespace
}  // namespace vorin

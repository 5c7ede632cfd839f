/*
 * Checks how a saved base URL and its format become the URLs that requests go to, which hosts
 * count as this machine, and how text is percent-encoded for a URL. The base and the chat path are
 * made in two steps that must agree on which of them carries /v1. Each table row is a separate
 * case, traced by its input.
 */
#include "core/ai/ai_endpoint.hpp"

#include <gtest/gtest.h>

#include "core/ai/loopback_host.hpp"
#include "core/text/percent_encode.hpp"

namespace vorin {
namespace {

using F = AiEndpointFormat;

TEST(AiEndpoint, RequestBaseOfASavedBaseUrl) {
  struct Case {
    F format;
    const char* base_url;
    const char* base;
  };
  // Trailing slashes and a known ending such as /models or /chat/completions are cut first. For
  // openai_chat, /v1 is then added only if the saved URL had no path, so "/models" leaves the bare
  // host. For anthropic_messages one /v1 at the end is removed.
  const std::vector<Case> cases = {
      {F::openai_chat, "http://localhost:8080/", "http://localhost:8080/v1"},
      {F::openai_chat, "http://localhost:8080", "http://localhost:8080/v1"},
      {F::openai_chat, "http://localhost:8080/v1/chat/completions", "http://localhost:8080/v1"},
      {F::openai_chat, "http://localhost:8080/models", "http://localhost:8080"},
      {F::openai_chat, "http://localhost:8080/chat/completions", "http://localhost:8080"},
      {F::openai_chat, "https://llm.example/api/v2", "https://llm.example/api/v2"},
      {F::openai_chat, "https://llm.example/v1/models/", "https://llm.example/v1"},
      {F::anthropic_messages, "http://localhost:8080/p/v1/messages///", "http://localhost:8080/p"},
      {F::anthropic_messages, "http://localhost:8080/v1", "http://localhost:8080"},
      {F::anthropic_messages, "http://localhost:8080/v1/models", "http://localhost:8080"},
      {F::anthropic_messages, "http://localhost:8080", "http://localhost:8080"},
      {F::anthropic_messages, "http://localhost:8080/v1/v1", "http://localhost:8080/v1"},  // one strip only
      {F::openai_chat, "localhost:8080/v1", "localhost:8080/v1"},
      {F::anthropic_messages, "localhost:8080/v1", "localhost:8080"},
      {F::openai_chat, "", "/v1"},
  };
  for (const Case& c : cases) {
    // The same URL appears under both formats, so the trace needs the format as well to tell the
    // rows apart.
    SCOPED_TRACE(std::string(json_enum_text(c.format)) + " " + c.base_url);
    EXPECT_EQ(endpoint_url(c.format, c.base_url), c.base);
  }
}

TEST(AiEndpoint, FormatsChatUrlsAndTheSavedEndpoint) {
  EXPECT_EQ(parse_endpoint_format("openai_chat"), F::openai_chat);
  EXPECT_EQ(parse_endpoint_format("anthropic_messages"), F::anthropic_messages);
  // The names must match exactly; neither case nor surrounding spaces are forgiven.
  EXPECT_EQ(parse_endpoint_format("OpenAI_Chat"), std::nullopt);
  EXPECT_EQ(parse_endpoint_format(" openai_chat"), std::nullopt);
  EXPECT_EQ(parse_endpoint_format(""), std::nullopt);

  // The openai_chat base already ends in /v1, while the anthropic_messages base has lost it, so
  // only the second path brings /v1 along. Changing one step without the other would double or
  // drop it.
  EXPECT_EQ(custom_chat_url("http://h/v1", F::openai_chat), "http://h/v1/chat/completions");
  EXPECT_EQ(custom_chat_url("http://h", F::anthropic_messages), "http://h/v1/messages");

  // The stored URL comes back as the request base, with "/v1/" stripped for this format. The last
  // value is true because the host is this machine.
  EXPECT_EQ(custom_endpoint_info("e1", "http://127.0.0.1:8080/v1/", "anthropic_messages"),
            (AiCustomEndpoint{"e1", "http://127.0.0.1:8080", F::anthropic_messages, true}));
  EXPECT_EQ(custom_endpoint_info("e2", "https://llm.example", "openai_chat"),
            (AiCustomEndpoint{"e2", "https://llm.example/v1", F::openai_chat, false}));
  // An unknown format gives no endpoint at all; there is no fallback to one of the two formats.
  EXPECT_EQ(custom_endpoint_info("e3", "https://llm.example", "chat"), std::nullopt);
}

TEST(AiEndpoint, LoopbackHosts) {
  struct Case {
    const char* url;
    bool loopback;
  };
  // Only the host decides: what stands before an @ or after a ? or # does not count, and a name
  // that merely begins with localhost is another host. Without a scheme the answer is false, even
  // for localhost.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:11434", true},
      {"http://localhost", true},
      {"http://LOCALHOST:8080/v1", true},
      {"http://[::1]:8080", true},
      {"https://user@localhost/x", true},
      {"http://127.0.0.2", false},
      {"http://localhost.example.com", false},
      {"http://example.com/?localhost", false},
      {"http://example.com#127.0.0.1", false},
      {"http://localhost@example.com", false},
      {"localhost:8080/v1", false},
      {"://localhost", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_loopback_host(c.url), c.loopback);
  }
}

TEST(PercentEncode, Components) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Letters, digits and - . _ ~ stay; any other byte becomes % and two upper-case hex digits. The
  // encoding goes byte by byte, so the two-byte é gives %C3%A9, and bytes that are not valid UTF-8
  // are encoded too.
  const std::vector<Case> cases = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"openai/gpt-5:free", "openai%2Fgpt-5%3Afree"},
      {"a b+c", "a%20b%2Bc"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"%", "%25"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
      {"\x01\x7F\xFF", "%01%7F%FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(percent_encode_component(c.text), c.encoded);
  }
}

}  // namespace
}  // namespace vorin

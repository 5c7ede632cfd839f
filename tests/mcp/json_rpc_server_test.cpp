/*
 * Runs the JSON-RPC side of the MCP server at two levels: single lines through a JsonRpcSession,
 * and a whole input stream through serve_json_rpc. Both use EchoServer, whose replies are
 * predictable enough to write the expected answers out in full. A line yields one answer line or
 * nothing, and at the end of the stream the result tells whether the client ever initialized.
 */
#include "mcp/json_rpc_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "mcp/tool_catalogue.hpp"

namespace vorin::mcp {
namespace {

using nlohmann::json;

class EchoServer : public ToolServer {
 public:
  json server_info() override {
    // No protocolVersion here: the session adds it to the initialize result, since it depends on
    // what the client asked for.
    return json{{"capabilities", json{{"tools", json::object()}}}, {"serverInfo", json{{"name", "t"}, {"version", "1"}}}};
  }
  json list_tools() override { return mcp_list_tools(); }
  json call_tool(const std::string& name, const json& arguments) override {
    // Echoing the arguments shows what the session passed on: null arguments arrive as an empty
    // object, giving x:{}.
    return json{{"content", json::array({json{{"type", "text"}, {"text", name + ":" + arguments.dump()}}})},
                {"isError", false}};
  }
};

struct LineCase {
  const char* what;
  std::string input;
  std::optional<std::string> output;
};

TEST(JsonRpcSession, AnswersLineByLine) {
  // Answers are compared as exact text, so key order counts too. The id is null while none can be
  // used, as with broken JSON or an id that is an object; once a valid id is read, even an error
  // repeats it, such as 3 for a missing method. A message with a result and no method is taken for
  // a client's response and gets silence, not that error. The 100000 nested arrays are well-formed
  // but pass the depth limit, so they are answered as a parse error.
  const std::vector<LineCase> cases = {
      {"initialize echoes a supported version",
       R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
       R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"tools":{}},"protocolVersion":"2025-03-26","serverInfo":{"name":"t","version":"1"}}})"},
      {"initialize answers our newest for an unknown version",
       R"({"jsonrpc":"2.0","id":"a","method":"initialize","params":{"protocolVersion":"1999-01-01"}})",
       R"({"id":"a","jsonrpc":"2.0","result":{"capabilities":{"tools":{}},"protocolVersion":"2025-11-25","serverInfo":{"name":"t","version":"1"}}})"},
      {"ping", R"({"jsonrpc":"2.0","id":7,"method":"ping"})", R"({"id":7,"jsonrpc":"2.0","result":{}})"},
      {"notification gets no answer", R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{}})",
       std::nullopt},
      {"blank line", "   ", std::nullopt},
      {"parse error", "{not json", R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
      {"arrays nested deeper than the limit",
       R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"a":)" + std::string(100000, '[') +
           std::string(100000, ']') + "}}",
       R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
      {"not an object", "[1,2]",
       R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})"},
      {"id of another type", R"({"jsonrpc":"2.0","id":{"x":1},"method":"ping"})",
       R"({"error":{"code":-32600,"message":"Invalid Request: id must be a string or an integer"},"id":null,"jsonrpc":"2.0"})"},
      {"method missing", R"({"jsonrpc":"2.0","id":3})",
       R"({"error":{"code":-32600,"message":"Invalid Request: method is missing"},"id":3,"jsonrpc":"2.0"})"},
      {"wrong version", R"({"jsonrpc":"1.0","id":3,"method":"ping"})",
       R"({"error":{"code":-32600,"message":"Invalid Request: jsonrpc must be \"2.0\""},"id":3,"jsonrpc":"2.0"})"},
      {"unknown method", R"({"jsonrpc":"2.0","id":4,"method":"resources/list"})",
       R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":4,"jsonrpc":"2.0"})"},
      {"params not an object", R"({"jsonrpc":"2.0","id":5,"method":"tools/list","params":[1]})",
       R"({"error":{"code":-32602,"message":"Invalid params: params must be an object"},"id":5,"jsonrpc":"2.0"})"},
      {"tools/call without a name", R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{}})",
       R"({"error":{"code":-32602,"message":"Invalid params: name must be a string"},"id":6,"jsonrpc":"2.0"})"},
      {"tools/call with arguments of another type",
       R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"x","arguments":"y"}})",
       R"({"error":{"code":-32602,"message":"Invalid params: arguments must be an object"},"id":6,"jsonrpc":"2.0"})"},
      {"tools/call with null arguments", R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"x","arguments":null}})",
       R"({"id":8,"jsonrpc":"2.0","result":{"content":[{"text":"x:{}","type":"text"}],"isError":false}})"},
      {"a client's response is ignored", R"({"jsonrpc":"2.0","id":9,"result":{}})", std::nullopt},
  };
  EchoServer server;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each row, so an initialize in one row cannot affect the next; the server
    // holds no state and can be shared.
    JsonRpcSession session(server);
    EXPECT_EQ(session.handle_line(c.input), c.output);
  }
}

TEST(JsonRpcSession, ToolsListWritesKeysInAscendingOrder) {
  EchoServer server;
  JsonRpcSession session(server);
  const auto line = session.handle_line(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
  ASSERT_TRUE(line);
  // Searched for in the raw line, because parsing it first would sort the keys again and hide a
  // wrong order.
  EXPECT_NE(line->find(R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"One scene's frontmatter and text.","inputSchema":{"additionalProperties":false,"properties":{"id":{"description":"The scene id","type":"string"}},"required":["id"],"type":"object"},"name":"read_scene"})"),
            std::string::npos)
      << *line;
  const auto tools = json::parse(*line)["result"]["tools"];
  std::vector<std::string> names;
  for (const auto& t : tools) names.push_back(t["name"]);
  // Fixes the order of the tools as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"list_scenes", "read_scene", "search", "list_codex", "read_codex",
                                             "read_memory", "outline", "stats"}));
}

// Feeds the input to the server through in-memory streams. Returns the failure text, or nothing if
// the session ended well, and puts the answers in output.
std::optional<std::string> serve_text(const std::string& input, std::string& output) {
  EchoServer server;
  // fmemopen takes a pointer to non-const data, but a stream opened with "r" only reads from it.
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  char* out_buf = nullptr;
  std::size_t out_len = 0;
  std::FILE* out = open_memstream(&out_buf, &out_len);
  auto result = serve_json_rpc(server, in, out);
  std::fclose(in);
  // Closing comes before the copy because out_buf and out_len are only valid after a flush or
  // close of the memory stream.
  std::fclose(out);
  output.assign(out_buf, out_len);
  // The buffer made by open_memstream belongs to the caller and outlives the stream.
  std::free(out_buf);
  return result;
}

// What decides is the initialize request, not the notification after it: initialized alone still
// fails, while initialize alone is enough.
TEST(ServeJsonRpc, EndOfInputBeforeInitializeIsAFailure) {
  const std::string init = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})" "\n";
  const std::string initialized = R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n";
  const std::string list = R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})" "\n";
  const std::string ping = R"({"jsonrpc":"2.0","id":3,"method":"ping"})" "\n";
  struct Case {
    const char* what;
    std::string input;
    bool fails;
    std::size_t answers;
  };
  // Failing at the end does not hold back answers: ping and list without initialize still get two.
  // Notifications add none, so the whole handshake with one call makes two.
  const std::vector<Case> cases = {
      {"nothing at all", "", true, 0},
      {"calls without initialize", ping + list, true, 2},
      {"only the initialized notification", initialized, true, 0},
      {"initialize alone", init, false, 1},
      // A client that makes its calls and closes without the notification is done.
      {"calls after initialize, no notification", init + list + ping, false, 3},
      {"the whole handshake", init + initialized + list, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string output;
    const auto failure = serve_text(c.input, output);
    EXPECT_EQ(failure.has_value(), c.fails);
    if (failure) {
      EXPECT_EQ(*failure, "the connection ended before the initialize handshake completed");
    }
    // An answer takes exactly one line, so counting line ends counts answers.
    EXPECT_EQ(static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')), c.answers) << output;
  }
}

}  // namespace
}  // namespace vorin::mcp

// The board file read strictly and written in its fixed layout.

#include <gtest/gtest.h>

#include "core/boards/board_file.hpp"
#include "core/boards/board_id.hpp"

namespace vorin {
namespace {

TEST(BoardFile, ReadsTheFormsOfTheFormat) {
  struct Case {
    std::string_view text;
    std::size_t nodes = 0, edges = 0;
    std::string_view error = {};  // a fragment of the error, or empty when it reads
  };
  const Case cases[] = {
      {"{}"},
      {"[]"},
      {"[[], []]"},
      {R"({"nodes":[["n","text",1,2,3,4]],"edges":[["e","n","n"]],"extra":{"a":1}})", 1, 1},
      {R"({"nodes":[["n","text",1,2,3]]})", 0, 0, "struct BoardNode with 12 elements"},
      {R"({"nodes":[["n","text",1,2,3,4,null,null,null,null,null,null,"x"]]})", 0, 0, "cannot parse"},
      {R"({"edges":[["e","n"]]})", 0, 0, "struct BoardEdge with 10 elements"},
      {R"({"nodes":[{"id":"n","type":"image","x":0,"y":0,"width":1,"height":1}]})", 0, 0, "unknown variant"},
      {R"({"nodes":[{"id":"n","type":"text","x":0,"y":0,"width":1}]})", 0, 0, "missing field `height`"},
      {R"({"nodes":[{"id":"n","type":"text","x":1e400,"y":0,"width":1,"height":1}]})", 0, 0, "out of range"},
      {R"({"edges":[{"id":"e","fromNode":"a","toNode":"b","vorinKind":"enemy"}]})", 0, 0, "unknown variant"},
      {R"({"nodes":[],"nodes":[]})", 0, 0, "duplicate field `nodes`"},
      {R"({"nodes":[]} x)", 0, 0, "trailing characters"},
      {"\"text\"", 0, 0, "struct RawCanvas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto canvas = read_board_file("codex/boards/B.canvas", c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(canvas.ok()) << canvas.error().display();
      EXPECT_EQ(canvas.value().nodes.size(), c.nodes);
      EXPECT_EQ(canvas.value().edges.size(), c.edges);
    } else {
      ASSERT_FALSE(canvas.ok());
      EXPECT_EQ(canvas.error().kind(), ErrorKind::Format);
      EXPECT_NE(canvas.error().display().find(c.error), std::string::npos) << canvas.error().display();
      EXPECT_NE(canvas.error().display().find("codex/boards/B.canvas"), std::string::npos);
    }
  }
  // Nesting deeper than the reader allows fails rather than exhausting the stack.
  const std::string deep = "{\"nodes\":" + std::string(200, '[') + std::string(200, ']') + "}";
  EXPECT_FALSE(read_board_file("codex/boards/B.canvas", deep).ok());
}

TEST(BoardFile, CoordinatesRoundHalfAwayAndClampAndWriteBackAsIntegers) {
  auto canvas = read_board_file(
      "b", R"({"nodes":[{"id":"n","type":"text","x":2.5,"y":-2.5,"width":-1e12,"height":4294967296,"color":null}]})");
  ASSERT_TRUE(canvas.ok()) << canvas.error().display();
  EXPECT_EQ(write_board_file(canvas.value().nodes, canvas.value().edges),
            "{\n  \"nodes\": [\n    {\"id\":\"n\",\"type\":\"text\",\"x\":3,\"y\":-3,\"width\":-2147483648,"
            "\"height\":2147483647}\n  ],\n  \"edges\": []\n}\n");
}

TEST(BoardId, StemsOfTitlesAlwaysPassTheIdRule) {
  for (std::string_view title : {"a..b", "plot.canvas", "x. .canvas", "...", ".canvas.canvas", "a/../b", " Plot ",
                                 "Aux", "x..canvas", "\x01name"}) {
    SCOPED_TRACE(title);
    const std::string stem = board_stem_from_title(title);
    auto checked = board_name_check(stem);
    ASSERT_TRUE(checked.ok()) << stem;
    EXPECT_EQ(checked.value(), stem);
  }
}

}  // namespace
}  // namespace vorin

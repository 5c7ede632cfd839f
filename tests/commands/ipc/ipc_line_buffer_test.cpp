// The input of vorin-ipc cut into lines: lines split across reads, several in one
// read, the last without a line feed, and a long line fed in small reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/ipc/ipc_line_buffer.hpp"

namespace vorin {
namespace {

// Feeds the input in reads of `chunk` bytes; answers the lines taken and the rest.
std::vector<std::string> lines_of(std::string_view input, std::size_t chunk) {
  IpcLineBuffer buffer;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    ipc_line_buffer_append(buffer, input.substr(at, chunk));
    while (const auto line = ipc_line_buffer_next(buffer)) lines.emplace_back(*line);
  }
  if (const auto rest = ipc_line_buffer_rest(buffer); !rest.empty()) lines.emplace_back(rest);
  return lines;
}

TEST(IpcLineBuffer, CutsLinesWhereverTheReadsEnd) {
  const std::string input = "{\"id\":1}\n\n{\"id\":2,\"cmd\":\"x\"}\nlast";
  const std::vector<std::string> expected = {"{\"id\":1}", "", "{\"id\":2,\"cmd\":\"x\"}", "last"};
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 64u}) EXPECT_EQ(lines_of(input, chunk), expected) << chunk;
}

// A line of 256 MB in reads of 4 KB: looking for the line feed from the start of
// the line on every read would look at about 8 TB and never finish here.
TEST(IpcLineBuffer, ALongLineInSmallReadsIsLookedAtOnce) {
  const std::size_t size = 256u << 20;
  const std::string part(4096, 'a');
  IpcLineBuffer buffer;
  std::size_t taken = 0;
  for (std::size_t fed = 0; fed < size; fed += part.size()) {
    ipc_line_buffer_append(buffer, part);
    EXPECT_FALSE(ipc_line_buffer_next(buffer).has_value());
  }
  ipc_line_buffer_append(buffer, "\nnext\n");
  if (const auto line = ipc_line_buffer_next(buffer)) taken = line->size();
  EXPECT_EQ(taken, size);
  EXPECT_EQ(ipc_line_buffer_next(buffer), std::optional<std::string_view>("next"));
  EXPECT_EQ(ipc_line_buffer_rest(buffer), "");
}

}  // namespace
}  // namespace vorin

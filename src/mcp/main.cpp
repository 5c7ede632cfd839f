/*
 * Passes the command-line arguments, without the program name, to the MCP server and exits with
 * its result.
 */
#include <string>
#include <vector>

#include "base/freed_memory.hpp"
#include "mcp/run_mcp_server.hpp"

int main(int argc, char** argv) {
  vorin::keep_heaps_trimmed();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return vorin::mcp::run_mcp_server(args);
}

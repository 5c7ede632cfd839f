#include "mcp/run_mcp_server.hpp"

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <string_view>

#include "mcp/mcp_handler.hpp"
#include "mcp/project_view_loader.hpp"
#include "mcp/read_only_fs.hpp"

namespace vorin::mcp {
namespace {

void write_error_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

int run_mcp_server(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0] == "--help" || args[0] == "-h") {
    write_error_line(kUsageText);
    return 2;
  }
  const std::string& folder = args[0];
  // The load and the index build allocate on many threads; a heap per thread
  // would keep what each freed (a fifth more memory at 20,000 documents), while
  // eight keep them from waiting on each other (with four, the load's readers
  // queued for the heaps).
  mallopt(M_ARENA_MAX, 8);
  std::shared_ptr<ProjectFs> fs = make_read_only_fs(folder);
  // Only the project file is read here (its warnings logged as a load logs them): the
  // first tool call loads the rest, so the client's initialize is answered at once.
  auto config = read_view_project_file(*fs, folder);
  if (!config.ok()) {
    write_error_line("vorin-mcp: not a Vorin project: " + folder);
    return 2;
  }
  ProjectView settings;
  settings.root = folder;
  read_view_settings(config.value(), settings);
  // A client that closes its end makes writes fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  McpHandler handler(folder, fs);
  if (const auto failure = serve_json_rpc(handler, stdin, stdout)) {
    write_error_line("vorin-mcp: " + *failure);
    return 1;
  }
  return 0;
}

}  // namespace vorin::mcp

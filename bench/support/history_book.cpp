/*
 * Prepares the same generated book twice, plain and under git, and opens a project with its
 * history in a chosen folder; a failed step aborts the benchmark.
 */
#include "support/history_book.hpp"

#include <cstdlib>

#include "core/history/open_history.hpp"

namespace vorin::bench {

HistoryBook make_history_book(const std::filesystem::path& base, std::size_t documents, std::uint64_t seed) {
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  HistoryBook book;
  book.ours = generate_project(base / "ours", documents, documents * 250, 20, seed);
  book.git = base / "git";
  book.repos = base / "repos";
  std::filesystem::create_directories(book.repos);
  // Copied before git init, so the project itself holds no git repository.
  std::filesystem::copy(book.ours.root, book.git, std::filesystem::copy_options::recursive);
  // The name and email are given on the command line, so the commit works on a machine without a
  // git identity.
  const std::string line = "cd '" + book.git.string() +
                           "' && git init -q -b main && git add -A && git -c user.name=b -c user.email=b@b commit -q -m base";
  if (std::system(line.c_str()) != 0) std::abort();
  return book;
}

OpenProjectPtr open_with_history(const std::filesystem::path& root, const std::filesystem::path& repos,
                                 bool start_job) {
  auto opened = project_open(root);
  if (!opened.ok()) std::abort();
  OpenProjectPtr project = std::move(opened).value();
  CheckpointTimerConfig options;
  options.repository_folder = repos;
  // Reports each variable as unset, so the caller's environment cannot change the measured
  // settings.
  options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  options.start_job = start_job;
  open_history(project->history, options);
  return project;
}

}  // namespace vorin::bench

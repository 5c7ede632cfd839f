/*
 * Works out from the stored mark what to reopen at start and which mark to store next, with a
 * time-limited folder test to feed that decision.
 */
#include "core/app/startup_mark.hpp"

#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace vorin {

bool startup_needs_probe(const Reopen& mark) { return !mark.trying && mark.last; }

StartupDecision decide_startup(const Reopen& mark, bool last_exists) {
  // Looked at before `last`: Open stores the path in both fields, so a `trying` still set at the
  // next start means that the attempt never finished.
  if (mark.trying) return {StartupOutcome::Crashed, *mark.trying, Reopen{}};
  if (!mark.last) return {std::nullopt, {}, Reopen{}};
  if (last_exists) return {StartupOutcome::Open, *mark.last, Reopen{mark.last, mark.last}};
  return {StartupOutcome::Missing, *mark.last, Reopen{}};
}

std::optional<bool> probe_folder(const std::string& path, std::chrono::milliseconds wait) {
  // Shared with the thread, which may still set the answer after this function has given up and
  // returned.
  auto answer = std::make_shared<std::promise<bool>>();
  auto future = answer->get_future();
  try {
    std::thread([answer, path] {
      // With the error code a failed lookup reads as false; an exception leaving the thread would
      // end the program.
      std::error_code ec;
      answer->set_value(std::filesystem::is_directory(path, ec));
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  if (future.wait_for(wait) != std::future_status::ready) return std::nullopt;
  return future.get();
}

std::string startup_title(const std::vector<RecentProject>& recent, std::string_view path) {
  for (const auto& entry : recent)
    if (entry.path == path) return entry.title;
  std::string_view rest = path;
  while (!rest.empty() && (rest.back() == '/' || rest.back() == '\\')) rest.remove_suffix(1);
  // "/home/demo//" gives "demo"; "/" is stripped to nothing and comes back whole.
  const auto cut = rest.find_last_of("/\\");
  const std::string_view name = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
  return name.empty() ? std::string(path) : std::string(name);
}

std::string_view startup_outcome_name(StartupOutcome outcome) {
  switch (outcome) {
    case StartupOutcome::Open: return "Open";
    case StartupOutcome::Missing: return "Missing";
    case StartupOutcome::Crashed: return "Crashed";
  }
  return "Open";
}

}  // namespace vorin

#pragma once
// Whether the last project is reopened at start-up, decided from the reopen
// mark: reopen it ("open"), its folder is gone ("missing"), or the previous
// reopen did not finish ("crashed").

#include <optional>
#include <string>

#include "commands/app/recent_store.hpp"
#include "base/json_form.hpp"

namespace vorin {

enum class StartupOutcome { open, missing, crashed };

constexpr auto json_form(JsonFormOf<StartupOutcome>) {
  return json_enum<StartupOutcome>("open", "missing", "crashed");
}

struct StartupProject {
  std::string path;
  std::string title;
  StartupOutcome outcome = StartupOutcome::open;
};

constexpr auto json_form(JsonFormOf<StartupProject>) {
  return json_record("StartupProject", json_field("path", &StartupProject::path),
                     json_field("title", &StartupProject::title),
                     json_field("outcome", &StartupProject::outcome));
}

struct StartupDecision {
  std::optional<StartupOutcome> outcome;
  std::string path;
  Reopen new_mark;
};

// `last_folder_exists` is the probe's answer for `mark.last` (asked only when
// `trying` is absent and `last` is present).
StartupDecision decide_startup(const Reopen& mark, bool last_folder_exists);

// The title shown for a project folder: the recent entry's title, else the
// folder's last component ("/" or "\" separated), else the whole path.
std::string startup_title(const std::vector<RecentProject>& recent, const std::string& path);

}  // namespace vorin

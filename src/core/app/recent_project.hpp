#pragma once
// The records of the per-user recent-projects file and of the start-up decision: one entry of
// the recent list, the reopen mark kept beside it, and the answer of the start-up query.

#include <optional>
#include <string>

#include "platform/json/json_form.hpp"

namespace vorin {

struct RecentProject {
  std::string path;       // the project folder as the open project reports its root
  std::string title;      // the title when it was last opened
  std::string opened_at;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  bool operator==(const RecentProject&) const = default;
};

constexpr auto json_form(JsonFormOf<RecentProject>) {
  return json_record("RecentProject", json_field("path", &RecentProject::path),
                     json_field("title", &RecentProject::title), json_field("opened_at", &RecentProject::opened_at));
}

// The reopen mark: `last` is the folder open when the program last ran (absent after the user
// closed it); `trying` is set while a reopen at start-up is under way.
struct Reopen {
  std::optional<std::string> last;
  std::optional<std::string> trying;
  bool operator==(const Reopen&) const = default;
};

constexpr auto json_form(JsonFormOf<Reopen>) {
  return json_record("Reopen", json_field("last", &Reopen::last), json_field("trying", &Reopen::trying));
}

enum class StartupOutcome { Open, Missing, Crashed };

constexpr auto json_form(JsonFormOf<StartupOutcome>) {
  return json_enum<StartupOutcome>("open", "missing", "crashed");
}

struct StartupProject {
  std::string path;
  std::string title;
  StartupOutcome outcome = StartupOutcome::Open;
  bool operator==(const StartupProject&) const = default;
};

constexpr auto json_form(JsonFormOf<StartupProject>) {
  return json_record("StartupProject", json_field("path", &StartupProject::path),
                     json_field("title", &StartupProject::title), json_field("outcome", &StartupProject::outcome));
}

}  // namespace vorin

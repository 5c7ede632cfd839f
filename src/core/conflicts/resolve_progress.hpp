#pragma once
// A conflict resolution: how the writer settles a conflict, and the saved
// state of a resolution in progress (".resolve-<hash>.json", written pretty-printed
// and read in either layout).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/conflicts/conflict_info.hpp"
#include "base/result.hpp"
#include "core/history/version_record.hpp"
#include "base/json_form.hpp"
#include "platform/json/json_read_error.hpp"

namespace vorin {

struct ResolutionMine {
  bool operator==(const ResolutionMine&) const = default;
};
struct ResolutionTheirs {
  bool operator==(const ResolutionTheirs&) const = default;
};
struct ResolutionMerged {
  std::string text;
  bool operator==(const ResolutionMerged&) const = default;
};
constexpr auto json_form(JsonFormOf<ResolutionMerged>) {
  return json_record("Resolution::Merged", json_field("text", &ResolutionMerged::text));
}

using Resolution = std::variant<ResolutionMine, ResolutionTheirs, ResolutionMerged>;
constexpr auto json_form(JsonFormOf<Resolution>) {
  return json_tagged<Resolution>("Resolution", "mine", "theirs", "merged");
}

// How far a saved resolution has come (written exactly so).
enum class ResolvePhase { Prepared, Applied, HistoryDone };
constexpr auto json_form(JsonFormOf<ResolvePhase>) {
  return json_enum<ResolvePhase>("Prepared", "Applied", "HistoryDone");
}

struct Progress {
  ConflictInfo info;
  Resolution resolution;
  std::string request_revision;
  std::string base;
  std::optional<std::string> after;  // the hash of the text to write; none when nothing is written
  std::optional<DocChange> written_doc;
  std::string saved;
  ResolvePhase phase = ResolvePhase::Prepared;
  std::optional<Version> version;
  bool operator==(const Progress&) const = default;
};

constexpr auto json_form(JsonFormOf<Progress>) {
  return json_record("Progress", json_field("info", &Progress::info),
                     json_field("resolution", &Progress::resolution),
                     json_field("request_revision", &Progress::request_revision),
                     json_field("base", &Progress::base), json_field("after", &Progress::after),
                     json_field("written_doc", &Progress::written_doc).omit_when_absent(),
                     json_field("saved", &Progress::saved), json_field("phase", &Progress::phase),
                     json_field("version", &Progress::version));
}

std::string progress_text(const Progress& progress);
Result<Progress, JsonReadError> read_progress(std::string_view text);

}  // namespace vorin

#pragma once
// Writing `timeline.yaml` after one event changed: in place first (only the
// changed event's block is touched), then the `events` section alone, then
// the whole file; every candidate is read back and compared before it is kept.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "core/timeline/timeline_file.hpp"

namespace vorin {

struct TimelineAppend {
  TimelineEvent event;
};
struct TimelineRemove {
  std::string id;
};
struct TimelineReplace {
  TimelineEvent event;
};
struct TimelineInsertText {
  std::size_t position = 0;
  std::string text;
};
using TimelineChange = std::variant<TimelineAppend, TimelineRemove, TimelineReplace, TimelineInsertText>;

// One event as a one-item YAML list, lines ended by "\n".
std::string render_timeline_event(const TimelineEvent& event);
std::string render_timeline_file(const TimelineFile& file);

struct MergedTimeline {
  std::string text;
  std::optional<std::string> removed_block;  // for a removal: the block, dedented
};

std::optional<MergedTimeline> merge_timeline_yaml(std::string_view text, const TimelineChange& change);
std::optional<std::string> rewrite_events_list(std::string_view text, const std::vector<TimelineEvent>& events);

// Writes the file; for a removal, the removed block's text when one could be made.
Result<std::optional<std::string>> save_timeline_events(ProjectState& state, const TimelineFile& file,
                                                        const TimelineChange& change);

}  // namespace vorin

#pragma once
// Reading the plot settings of the project file leniently: each value that
// breaks a rule is skipped with one log line beginning "vorin.yaml: ", and
// nothing here fails.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/plain_value.hpp"
#include "core/project/plot_config.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

// `logline` or `synopsis`: a text that is not blank, as written.
std::optional<std::string> read_text_setting(const ProjectConfig& config, std::string_view key);

std::vector<PlotlineDef> read_plotlines(const ProjectConfig& config);
PlotConfig read_plot_config(const ProjectConfig& config);


// The number of characters of a UTF-8 text (plot line ids are limited in characters).
std::size_t plot_char_count(std::string_view text);

// The seven plot line inks, in their order.
std::span<const std::string_view> plotline_inks();

// The pieces (a null pointer is a missing value).
// 1 to 40 bytes; a-z or 0-9 first, then a-z, 0-9 or "-".
bool is_valid_beat_id(std::string_view id);
// 0 <= at <= 100, and at <= end <= 100 with an end.
bool beat_positions_ok(double at, std::optional<double> end);
std::optional<BeatDef> check_custom_beat(const PlainValue& item);
std::vector<BeatDef> check_custom_beats(const PlainValue* beats);
std::vector<PlotColumn> read_plot_columns(const PlainValue& plot);
std::optional<std::string> read_plotline_color(const PlainValue* value);
// None for a blank text; a text with line breaks as its trimmed non-empty
// lines joined by one space.
std::optional<std::string> one_line_text(const PlainValue* value);

}  // namespace vorin

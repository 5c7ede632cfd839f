#pragma once
// The project's export settings: one preset per format, the author and the
// format last used, read from `compile:` and `author:` of the project file
// with defaults, and checked when the window sends them.

#include <string_view>

#include "base/result.hpp"
#include "core/export/compile_records.hpp"
#include "core/values/plain_value.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

inline constexpr CompileFormat kCompileFormats[] = {CompileFormat::md, CompileFormat::html, CompileFormat::docx,
                                                   CompileFormat::epub, CompileFormat::pdf};

std::string_view compile_format_word(CompileFormat format);
CompilePreset compile_default_preset(CompileFormat format);

// Never fails: a value it cannot use is logged and the default kept.
CompileConfig compile_config_of(const ProjectConfig& config);
CompilePreset compile_preset_read(CompileFormat format, const PlainValue& value);

// Five presets in format order, ids and fonts not blank, the author's white
// space made single spaces; or an `invalid` error saying what is wrong.
Result<CompileConfig> compile_config_check(CompileConfig config);

// Some line of the text begins, at its first character, with an `id` key.
bool yaml_id_line_find(std::string_view text);

}  // namespace vorin

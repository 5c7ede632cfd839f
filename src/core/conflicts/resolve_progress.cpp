/*
 * Turns the saved state of a resolution into JSON text and back, handing read errors to the
 * caller.
 */
#include "core/conflicts/resolve_progress.hpp"

#include "platform/json/json_io.hpp"

namespace vorin {

std::string progress_text(const Progress& progress) { return to_json_string(progress, JsonLayout::pretty); }

Result<Progress, JsonReadError> read_progress(std::string_view text) { return read_json_text<Progress>(text); }

}  // namespace vorin

/*
 * Converts a sidecar record to JSON text and back, with one field list serving both directions.
 */
#include "core/conflicts/sidecar.hpp"

#include "platform/json/json_io.hpp"

namespace vorin {

std::string sidecar_text(const Sidecar& sidecar) {
  std::string text = to_json_string(sidecar, JsonLayout::pretty);
  return text;
}

Result<Sidecar, JsonReadError> read_sidecar(std::string_view text) { return read_json_text<Sidecar>(text); }

}  // namespace vorin

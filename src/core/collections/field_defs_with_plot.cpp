/*
 * Builds the field list in a set order: the configured custom fields as the map yields them, then
 * the reserved fields whose key is still free, then the structure's beat field. The shorter form
 * only reads the plot configuration and hands over to the longer one.
 */
#include "core/collections/field_defs_with_plot.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/plot/plot_reading.hpp"

namespace vorin {

std::vector<FieldDef> plot_field_defs(const ProjectConfig& config) {
  return plot_field_defs(config, read_plot_config(config));
}

std::vector<FieldDef> plot_field_defs(const ProjectConfig& config, const PlotConfig& plot) {
  std::vector<FieldDef> defs;
  if (config.fields) {
    for (const auto& [key, stored] : *config.fields) {
      // With a structure, a stored `beat` gives way to the definition built at the end; without
      // one it passes as an ordinary custom field.
      if (plot.structure && key == "beat") {
        log_line("vorin.yaml: field `beat` is the structure's beat field meanwhile");
        continue;
      }
      if (!is_valid_field_key(key)) {
        log_line("vorin.yaml: field key `" + key + "` is not valid, skipped");
        continue;
      }
      defs.push_back(read_field_def(key, stored));
    }
  }
  for (const ReservedField& reserved : kReservedFields) {
    if (std::any_of(defs.begin(), defs.end(), [&](const FieldDef& d) { return d.key == reserved.key; })) continue;
    defs.push_back(FieldDef{std::string(reserved.key), std::nullopt, reserved.type, {}, true});
  }
  if (plot.structure) {
    FieldDef beat{"beat", std::nullopt, FieldType::Choice, {}, true};
    for (const BeatDef& b : plot.structure->beats) beat.options.push_back(b.id);
    defs.push_back(std::move(beat));
  }
  return defs;
}

}  // namespace vorin

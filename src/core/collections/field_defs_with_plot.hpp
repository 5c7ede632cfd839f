#pragma once
// The fields a book offers: its custom fields from the project file, the reserved ones,
// and the beat field its plot structure brings.

#include <vector>

#include "core/collections/field_def.hpp"
#include "core/project/plot_config.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

// The field definitions of the project's settings: the valid custom fields,
// the reserved fields they do not replace and, with a structure, its `beat`
// choice field. The second form takes the plot configuration already read.
std::vector<FieldDef> plot_field_defs(const ProjectConfig& config);
std::vector<FieldDef> plot_field_defs(const ProjectConfig& config, const PlotConfig& plot);

}  // namespace vorin

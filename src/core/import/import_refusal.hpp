#pragma once
// The refusals of an import, as `invalid` errors with a fixed sentence.

#include "base/app_error.hpp"

namespace vorin {

enum class ImportRefusal { not_absolute, nested, not_scrivener, not_folder, scrivener_2, no_scrivx };

AppError import_refusal(ImportRefusal code);

}  // namespace vorin

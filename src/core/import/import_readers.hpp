#pragma once
// The reader of each import kind.

#include "core/import/import_into_project.hpp"

namespace vorin {

ImportReader import_reader_of(ImportKind kind);

}  // namespace vorin

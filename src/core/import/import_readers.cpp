/*
 * Pairs each import kind with a function that turns its source folder into a tree, so the import
 * itself needn't know the formats.
 */
#include "core/import/import_readers.hpp"

#include "core/import/markdown_folder_import.hpp"
#include "core/import/scrivener_import.hpp"

namespace vorin {

ImportReader import_reader_of(ImportKind kind) {
  if (kind == ImportKind::scrivener) {
    return [](ProjectFs& fs, const Path& source, const ImportProgressFn& progress) -> Result<ImportedTree> {
      // A source that can't be located ends here, before any reading.
      const ScrivenerLocation location = TRY(scrivener_locate(fs, source));
      return read_scrivx(fs, location, progress);
    };
  }
  return [](ProjectFs& fs, const Path& source, const ImportProgressFn& progress) -> Result<ImportedTree> {
    return md_import_run(fs, source, progress);
  };
}

}  // namespace vorin

/*
 * Deletes a folder depth first through two functions that call each other. remove_tree lists a
 * folder and hands its entries to remove_entry, which comes back to remove_tree for a real
 * sub-folder. A folder goes after its contents because remove_dir takes only an empty one. An
 * error returns through all the levels at once and nothing is put back. The recursion is as deep
 * as the folders are nested.
 */
#include "core/files/remove_tree.hpp"

namespace vorin {

Status remove_entry(ProjectFs& fs, const Path& folder, const FsEntry& entry) {
  const Path path = folder / entry.name;
  // The link question comes before is_dir is looked at. If a link to a folder were taken for a
  // folder, the recursion would empty the place it points to, which may lie outside the tree. A
  // missing path counts as no link, so an entry that vanished after the listing goes on to the
  // removals below.
  auto link = fs.is_link(path);
  if (!link.ok()) return AppError::io(path.string(), link.error());
  FsStatus removed;
  if (link.value()) {
    removed = fs.remove_link(path);
  } else if (entry.is_dir) {
    // The inner status is returned as it is, so the error names the deeper path that failed and
    // not this folder.
    return remove_tree(fs, path);
  } else {
    removed = fs.remove_file(path);
  }
  if (!removed.ok()) return AppError::io(path.string(), removed.error());
  return {};
}

Status remove_tree(ProjectFs& fs, const Path& folder) {
  // The whole listing is taken before the first removal, so deleting entries cannot disturb the
  // walk. list_dir skips names that are not UTF-8; a folder holding one is therefore not empty
  // when remove_dir is reached, and the error then names that folder.
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return AppError::io(folder.string(), entries.error());
  // Entries go in the byte order of their names. With a, b and c, a failure at b leaves a removed
  // and c untouched, and the folder itself stays.
  for (const FsEntry& entry : entries.value()) TRY(remove_entry(fs, folder, entry));
  if (auto gone = fs.remove_dir(folder); !gone.ok()) return AppError::io(folder.string(), gone.error());
  return {};
}

}  // namespace vorin

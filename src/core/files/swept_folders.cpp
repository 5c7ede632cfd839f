/*
 * Keeps a set of folder names behind one mutex, which both methods take for their whole body. The
 * check and the insert are separate steps, so two threads can both find a folder absent and both
 * sweep it; the second insert then changes nothing.
 */
#include "core/files/swept_folders.hpp"

#include <utility>

namespace vorin {

// Reading takes the lock too, because an insert on another thread may rehash the set during the
// lookup. Names are compared as exact text, so a caller must spell a folder the same way here and
// in add.
bool SweptFolders::contains(const std::string& folder) const {
  std::lock_guard lock(mutex_);
  return folders_.contains(folder);
}

// To be called after the sweep of the folder has finished: from here on other threads see it as
// swept and skip their own sweep.
void SweptFolders::add(std::string folder) {
  std::lock_guard lock(mutex_);
  folders_.insert(std::move(folder));
}

}  // namespace vorin

/*
 * Finds an embedded file by binary search, which relies on the table being sorted by key.
 */
#include <algorithm>

#include "shell/embedded_frontend.hpp"

namespace vorin {

const EmbeddedFile* find_embedded_file(std::string_view key) {
  const auto files = embedded_frontend_files();
  const auto it = std::lower_bound(files.begin(), files.end(), key,
                                   [](const EmbeddedFile& f, std::string_view k) { return f.key < k; });
  // lower_bound stops at the first key not less than the one sought, which may be a different key.
  if (it == files.end() || it->key != key) return nullptr;
  return &*it;
}

}  // namespace vorin

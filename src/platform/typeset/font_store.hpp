#pragma once
// The fonts the PDF layout may use: a private fontconfig configuration of the
// system's fonts plus the Libertinus Serif faces the program carries, written
// once into a private folder. Made once per program run (the scan of the system
// fonts is slow) and then shared read-only.

#include <filesystem>
#include <set>
#include <string>

#include "base/result.hpp"

typedef struct _FcConfig FcConfig;

namespace vorin {

struct FontStore {
  FcConfig* config = nullptr;
  // Every family name of every font, lower-cased (ASCII).
  std::set<std::string> families_lower;
  std::filesystem::path folder;  // where the carried faces were written

  FontStore() = default;
  FontStore(const FontStore&) = delete;
  FontStore& operator=(const FontStore&) = delete;
  ~FontStore();
};

// Which fonts a store holds: the system's and the carried faces, or only the
// carried faces (text they lack then has no face to fall back on).
enum class FontScan { system, carried_only };

// A new store; fails when fontconfig cannot be set up or the faces cannot be written.
Result<std::unique_ptr<FontStore>> font_store_create(FontScan scan = FontScan::system);
// The store of this program run, made on first use.
Result<const FontStore*> shared_font_store();

}  // namespace vorin

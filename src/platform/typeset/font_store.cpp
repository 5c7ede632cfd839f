/*
 * Builds a fontconfig configuration of the program's own and adds the carried typefaces to it.
 * `font_store_create` loads the system's fonts if asked, writes the carried faces into a fresh
 * temporary folder, registers each file and then collects the family names. The resulting
 * `FontStore` owns both the configuration and the folder and removes them when it goes.
 * `shared_font_store` keeps one such store, or the error from making it, for the whole run.
 */
#include "platform/typeset/font_store.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/typeset/embedded_fonts.hpp"

namespace vorin {

namespace {

std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void collect_families(FcFontSet* set, std::set<std::string>& out) {
  if (set == nullptr) return;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // One font can carry several family names, for example in different languages; k steps through
    // them until fontconfig has no more.
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
      out.insert(ascii_lower(reinterpret_cast<const char*>(family)));
  }
}

Status write_private_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after `close`, so that a failure while flushing the last bytes is caught too.
  if (!out) return AppError::io(path.string(), OsError::custom("cannot write the typeface"));
  ::chmod(path.c_str(), 0600);
  return {};
}

Result<std::filesystem::path> make_private_folder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vorin-fonts-XXXXXX";
  // `mkdtemp` replaces the X's inside `pattern` itself, which afterwards holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) return AppError::io(pattern, OsError::custom("cannot make a folder for the typeface"));
  return std::filesystem::path(pattern);
}

}  // namespace

FontStore::~FontStore() {
  // Both checks matter because a store given up halfway through `font_store_create` is destroyed
  // here too, perhaps with no configuration or no folder yet.
  if (config != nullptr) FcConfigDestroy(config);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
}

Result<std::unique_ptr<FontStore>> font_store_create(FontScan scan) {
  if (!FcInit()) return AppError::invalid("PDF layout failed: fontconfig cannot start");
  auto store = std::make_unique<FontStore>();
  store->config = FcConfigCreate();
  // For `carried_only` the parse is skipped, so the build finds no font folders to scan.
  if (store->config == nullptr ||
      (scan == FontScan::system && !FcConfigParseAndLoad(store->config, nullptr, FcTrue)) ||
      !FcConfigBuildFonts(store->config))
    return AppError::invalid("PDF layout failed: the font configuration cannot be read");

  // The store owns the folder from here on, so each error return below also deletes it.
  store->folder = TRY(make_private_folder());
  for (const EmbeddedFont& font : embedded_fonts()) {
    std::filesystem::path path = store->folder / std::string(font.file_name);
    TRY(write_private_file(path, font.bytes));
    if (!FcConfigAppFontAddFile(store->config, reinterpret_cast<const FcChar8*>(path.c_str())))
      return AppError::invalid("PDF layout failed: cannot add the font " + std::string(font.file_name));
  }
  TRY(write_private_file(store->folder / "OFL.txt", embedded_fonts_licence()));
  // Fontconfig keeps the fonts it scanned and the files added by hand in separate sets, so both
  // are read.
  collect_families(FcConfigGetFonts(store->config, FcSetSystem), store->families_lower);
  collect_families(FcConfigGetFonts(store->config, FcSetApplication), store->families_lower);
  return store;
}

Result<const FontStore*> shared_font_store() {
  static std::once_flag once;
  // Starts as an error only to have a value before the first call. A failure is kept as well:
  // later callers get the same error and nothing is tried again.
  static Result<std::unique_ptr<FontStore>> made = AppError::invalid("PDF layout failed: no fonts");
  std::call_once(once, [] { made = font_store_create(); });
  if (!made) return made.error();
  return made.value().get();
}

}  // namespace vorin

/*
 * Lists, imports and removes theme files through ProjectFs. Listing filters, sorts and cuts the
 * names before it reads a file. Import checks the source first, then settles a clash with the
 * target, and writes last. Both a replacing import and a removal move the old file aside through
 * remove_theme_file. Sizes are checked before a read and again on the bytes read, since a file can
 * change in between.
 */
#include "core/themes/theme_operations.hpp"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/themes/theme_names.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kRemovedFolder = "removed";

AppError io_at(const Path& path, const OsError& error) { return AppError::io(path.string(), error); }

// Clamped because a bare cast would wrap: 4,294,967,296 bytes would show as 0.
std::uint32_t listed_size(std::uint64_t size) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::string_view without_bom(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// Carries the folded name so that the sort does not fold it again at each comparison.
struct Listed {
  std::string name;
  std::string folded;
  std::uint64_t size = 0;
};

}  // namespace

Result<ThemesListing> themes_list(ProjectFs& fs, const Path& themes) {
  std::vector<Listed> kept;
  auto entries = fs.list_dir(themes);
  // A missing folder is no failure: it falls through to an empty listing.
  if (!entries && entries.error().code != ENOENT) return io_at(themes, entries.error());
  if (entries) {
    for (const FsEntry& entry : entries.value()) {
      if (!entry.is_file || !is_theme_file(entry.name)) continue;
      auto link = fs.is_link(themes / entry.name);
      // A file whose link test fails is left out just like a link.
      if (!link || link.value()) continue;
      kept.push_back({entry.name, to_lower_full(entry.name), entry.len});
    }
  }
  std::sort(kept.begin(), kept.end(), [](const Listed& a, const Listed& b) {
    // The exact name breaks ties, which gives "A.json" and "a.json" a fixed order.
    return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
  });
  // Cut after the sort, so the first names stay, and before the reads, so the files past the cap
  // are not opened.
  if (kept.size() > kThemeListCap) {
    log_line("themes: " + std::to_string(kept.size()) + " files in " + themes.string() + "; only the first " +
             std::to_string(kThemeListCap) + " are listed");
    kept.resize(kThemeListCap);
  }
  ThemesListing listing{themes.string(), {}};
  for (const Listed& file : kept) listing.files.push_back(read_theme_file(fs, themes, file.name, file.size));
  return listing;
}

ThemeFile read_theme_file(ProjectFs& fs, const Path& themes, std::string_view name, std::uint64_t size) {
  ThemeFile file{std::string(name), listed_size(size), std::nullopt, std::nullopt};
  // The listed size is enough to refuse the file without opening it.
  if (size > kThemeFileCap) {
    file.error = ThemeFileError::TooLarge;
    return file;
  }
  auto bytes = fs.read_regular_capped(themes / std::string(name), kThemeFileCap);
  if (!bytes) {
    file.error = ThemeFileError::Unreadable;
  } else if (bytes.value().size() > kThemeFileCap) {
    file.error = ThemeFileError::TooLarge;
  } else if (!is_valid_utf8(bytes.value())) {
    file.error = ThemeFileError::NotUtf8;
  } else {
    file.text = std::string(without_bom(bytes.value()));
  }
  return file;
}

Result<ThemeFile> theme_import(ProjectFs& fs, const Path& themes, std::string_view source, bool replace) {
  if (!source.starts_with('/')) return theme_refusal(ThemeRefusal::NotAbsolute);
  const Path path{std::string(source)};
  auto looked = fs.stat(path);
  if (!looked) return io_at(path, looked.error());
  if (!looked.value()) return AppError::not_found(path.string());
  if (!looked.value()->is_file) return theme_refusal(ThemeRefusal::NotFile);
  std::string name = path.filename().string();
  // An emptied name fails the extension test below, so a name that is not UTF-8 is refused there.
  if (!is_valid_utf8(name)) name.clear();
  if (!has_json_extension(name)) return theme_refusal(ThemeRefusal::NotJsonExt);
  if (looked.value()->len > kThemeFileCap) return theme_refusal(ThemeRefusal::TooLarge);
  auto read = fs.read_capped(path, kThemeFileCap);
  if (!read) {
    // The file can vanish between the stat and the read; that is reported like a source missing
    // from the start.
    if (read.error().code == ENOENT) return AppError::not_found(path.string());
    return io_at(path, read.error());
  }
  const std::string bytes = std::move(read).value();
  if (bytes.size() > kThemeFileCap) return theme_refusal(ThemeRefusal::TooLarge);
  if (!is_valid_utf8(bytes)) return theme_refusal(ThemeRefusal::NotUtf8);
  // `bytes` counts a leading byte order mark, and the file is written with it; only `text` leaves
  // it out. A mark with 10 bytes after it gives a size of 13 and a text of 10.
  const ThemeFile stored{theme_target_name(name), listed_size(bytes.size()), std::string(without_bom(bytes)),
                         std::nullopt};

  const Path target = themes / stored.file;
  auto existing = fs.stat(target);
  if (!existing) return io_at(target, existing.error());
  if (existing.value()) {
    const FsEntry& there = *existing.value();
    // The sizes are compared first to spare a read. If the old file cannot be read, it is handled
    // as a different one.
    if (there.is_file && there.len == bytes.size()) {
      auto old = fs.read_regular_capped(target, kThemeFileCap);
      if (old && old.value() == bytes) return stored;
    }
    if (!replace) return AppError::already_exists(target.string());
    // Only a file that is not a link is moved aside; for a link or a non-file, control goes on to
    // the write.
    if (there.is_file) {
      auto link = fs.is_link(target);
      if (!link) return io_at(target, link.error());
      if (!link.value()) TRY(remove_theme_file(fs, themes, stored.file));
    }
  }
  // Comes after the checks, so a refused import does not create the folder.
  if (auto made = fs.create_dir_all(themes); !made) return io_at(themes, made.error());
  TRY(fs.write_atomic(target, bytes));
  return stored;
}

Result<ThemesListing> theme_remove(ProjectFs& fs, const Path& themes, std::string_view file) {
  // Separators and the colon are refused to keep the path inside the folder; is_theme_file keeps
  // out names such as "..".
  if (file.empty() || file.find_first_of("/\\:") != std::string_view::npos || !is_theme_file(file)) {
    return theme_refusal(ThemeRefusal::BadFile);
  }
  const Path path = themes / std::string(file);
  auto link = fs.is_link(path);
  if (!link) return io_at(path, link.error());
  // Tested before the stat, so a link is refused whatever it points to.
  if (link.value()) return theme_refusal(ThemeRefusal::BadFile);
  auto looked = fs.stat(path);
  if (!looked) return io_at(path, looked.error());
  if (!looked.value()) return AppError::not_found(std::string(file));
  if (!looked.value()->is_file) return theme_refusal(ThemeRefusal::BadFile);
  TRY(remove_theme_file(fs, themes, file));
  // Read afresh from the folder, so other changes made meanwhile show as well.
  return themes_list(fs, themes);
}

// The listing passes over this subfolder because it takes files only.
Status remove_theme_file(ProjectFs& fs, const Path& themes, std::string_view name) {
  const Path removed = themes / kRemovedFolder;
  if (auto made = fs.create_dir_all(removed); !made) return io_at(removed, made.error());
  return fs.rename_retrying(themes / std::string(name), removed / std::string(name));
}

}  // namespace vorin

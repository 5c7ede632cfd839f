#pragma once
// The records of the theme files: one file as listed, the listing, and the refusals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_error.hpp"
#include "base/json_form.hpp"

namespace vorin {

// The most a theme file may hold.
inline constexpr std::uint64_t kThemeFileCap = 65'536;
// The most files a listing carries.
inline constexpr std::size_t kThemeListCap = 100;

enum class ThemeFileError { TooLarge, NotUtf8, Unreadable };

constexpr auto json_form(JsonFormOf<ThemeFileError>) {
  return json_enum<ThemeFileError>("too_large", "not_utf8", "unreadable");
}

struct ThemeFile {
  std::string file;
  std::uint32_t bytes = 0;  // sizes past 32 bits are given as the largest
  std::optional<std::string> text;
  std::optional<ThemeFileError> error;
  bool operator==(const ThemeFile&) const = default;
};

constexpr auto json_form(JsonFormOf<ThemeFile>) {
  return json_record("ThemeFile", json_field("file", &ThemeFile::file), json_field("bytes", &ThemeFile::bytes),
                     json_field("text", &ThemeFile::text), json_field("error", &ThemeFile::error));
}

struct ThemesListing {
  std::string dir;
  std::vector<ThemeFile> files;
  bool operator==(const ThemesListing&) const = default;
};

constexpr auto json_form(JsonFormOf<ThemesListing>) {
  return json_record("ThemesListing", json_field("dir", &ThemesListing::dir),
                     json_field("files", &ThemesListing::files));
}

enum class ThemeRefusal { NotAbsolute, NotFile, NotJsonExt, TooLarge, NotUtf8, BadFile };

std::string_view theme_refusal_text(ThemeRefusal refusal);
// The invalid-kind error carrying the refusal's text.
AppError theme_refusal(ThemeRefusal refusal);

}  // namespace vorin

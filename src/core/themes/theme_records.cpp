/*
 * Gives each refusal one fixed wording and wraps it in an error of the invalid kind.
 */
#include "core/themes/theme_records.hpp"

namespace vorin {

std::string_view theme_refusal_text(ThemeRefusal refusal) {
  switch (refusal) {
    case ThemeRefusal::NotAbsolute: return "the theme file's path must be absolute";
    case ThemeRefusal::NotFile: return "not a file";
    case ThemeRefusal::NotJsonExt: return "a theme file's name must end in .json";
    // Repeats kThemeFileCap in words, so a new cap must be written here too.
    case ThemeRefusal::TooLarge: return "a theme file can be at most 65,536 bytes";
    case ThemeRefusal::NotUtf8: return "a theme file must be UTF-8 text";
    case ThemeRefusal::BadFile: return "not a file of the themes folder";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

AppError theme_refusal(ThemeRefusal refusal) { return AppError::invalid(std::string(theme_refusal_text(refusal))); }

}  // namespace vorin

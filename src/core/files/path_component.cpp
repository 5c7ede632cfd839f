/*
 * Judges names by their text alone and looks nothing up on disk. The strict check hands the part
 * before the first dot to the device name check.
 */
#include "core/files/path_component.hpp"

namespace vorin {

bool is_reserved_device_name(std::string_view name) {
  // Folds ASCII letters only, so the locale plays no part.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto equals = [&](std::string_view reserved) {
    if (name.size() != reserved.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (lower(name[i]) != reserved[i]) return false;
    return true;
  };
  for (std::string_view reserved : {"con", "prn", "aux", "nul"})
    if (equals(reserved)) return true;
  // The length test comes first, so name[3] exists: "LPT9" is reserved, "com0" and "com10" are
  // not.
  if (name.size() == 4 && name[3] >= '1' && name[3] <= '9') {
    const std::string_view base = name.substr(0, 3);
    auto base_is = [&](std::string_view b) {
      return lower(base[0]) == b[0] && lower(base[1]) == b[1] && lower(base[2]) == b[2];
    };
    return base_is("com") || base_is("lpt");
  }
  return false;
}

bool is_plain_path_component(std::string_view text, bool strict) {
  // A NUL byte would cut the name short at the system call.
  if (text.empty() || text.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return false;
  if (strict) {
    if (text.find_first_of("\\:") != std::string_view::npos) return false;
    if (text.back() == '.' || text.back() == ' ') return false;
    // "Aux .tar.md" gives "Aux ", then "Aux" once the spaces go. A name without a dot is taken
    // whole.
    std::string_view base = text.substr(0, text.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    if (is_reserved_device_name(base)) return false;
  }
  return text != "." && text != "..";
}

}  // namespace vorin

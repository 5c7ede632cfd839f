#pragma once
// The random id of this installation, kept in "report.json" of the data root.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/app/data_folders.hpp"

namespace vorin {

inline constexpr std::string_view kReportFileName = "report.json";

// 36 characters: hexadecimal digits in groups of 8-4-4-4-12 with "-" between them.
bool is_valid_install_id(std::string_view id);
// A random (version 4) UUID in lower-case hexadecimal.
std::string new_install_id();
// The stored id when it is valid; otherwise a new one, stored as the file's only key when the
// data root can be prepared for writing (`prepare_data_root`). Never fails.
std::string load_install_id(const DataRoot& data_root);

}  // namespace vorin

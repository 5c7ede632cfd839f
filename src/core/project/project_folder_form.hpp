#pragma once
// A project folder's path as the program keeps it (in the snapshot, the recent
// list and the reopen mark): lexically normal and without a trailing "/", so
// "Novel/" and "Novel" name one project.

#include <filesystem>

namespace vorin {

std::filesystem::path project_folder_form(const std::filesystem::path& folder);

}  // namespace vorin

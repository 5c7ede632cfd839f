#pragma once
// The content type the embedded front end's files are served with, by extension.

#include <string_view>

namespace vorin {

std::string_view frontend_content_type(std::string_view key);

}  // namespace vorin

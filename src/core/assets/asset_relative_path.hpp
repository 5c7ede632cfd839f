#pragma once
// Writing a link to an asset into a document: the path from the document's
// folder, percent-encoded so that it stays one Markdown destination.

#include <string>
#include <string_view>

namespace vorin {

// ASCII letters, digits, "-", ".", "_" and "~" stay; every other byte becomes
// "%" and two upper-case hexadecimal digits.
std::string url_safe_asset_name(std::string_view text);

// From manuscript/part one/ch1.md to _assets/a b.png: ../../_assets/a%20b.png.
std::string asset_relative_path(std::string_view doc_path, std::string_view asset_path);

}  // namespace vorin

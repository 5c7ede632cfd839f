#pragma once
// Sorting a folder's names in byte order (the order std::string's < gives), for
// listings of big folders: the names are compared by their first sixteen bytes
// packed into two integers, and only names that share those by the whole text.

#include <string>
#include <vector>

namespace vorin {

void sort_names_by_bytes(std::vector<std::string>& names);

}  // namespace vorin

#pragma once
// The picture collector of an import: pictures prepared for "_assets/",
// identical contents sharing one name.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

struct ImportPictures {
  std::vector<ImportedPicture> queued;
  std::map<std::string, std::string> name_by_hash;
};

// The name the picture gets in "_assets/": the one already given to the same
// bytes, or the name of the newly prepared picture (a picture refusal
// otherwise).
Result<std::string> add_import_picture(ImportPictures& pictures, std::string_view wanted_name, std::string_view bytes);

}  // namespace vorin

#pragma once
// A quick test whether a YAML text names an id at its top level.

#include <string_view>

namespace vorin {

// True when some line (cut at "\n") begins at its first character with
// "id:", "\"id\":" or "'id':". Indented lines and keys such as "idx" do not count.
bool yaml_has_id_line(std::string_view text);

}  // namespace vorin

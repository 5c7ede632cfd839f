#pragma once
// The Libertinus Serif faces the program carries (regular, italic, bold and bold
// italic, each split into script subsets), as plain OpenType files made at build
// time from the web fonts, with their licence.

#include <string_view>
#include <vector>

namespace vorin {

struct EmbeddedFont {
  std::string_view file_name;
  std::string_view bytes;
};

const std::vector<EmbeddedFont>& embedded_fonts();
std::string_view embedded_fonts_licence();

}  // namespace vorin

#pragma once
// The case-blind word order: both words lower-cased (the full Unicode mapping), then byte order.

#include <string_view>

namespace vorin {

bool case_blind_word_less(std::string_view a, std::string_view b);

}  // namespace vorin

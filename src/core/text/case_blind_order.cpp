/*
 * Compares lower-cased copies, so for "Ann" and "ann" neither is less.
 */
#include "core/text/case_blind_order.hpp"

#include "platform/unicode/case_mapping.hpp"

namespace vorin {

bool case_blind_word_less(std::string_view a, std::string_view b) { return to_lower_full(a) < to_lower_full(b); }

}  // namespace vorin

/*
 * Ranks alias case modes from 0 to 2; values outside the enum rank 1, like Auto.
 */
#include "core/codex/codex_pattern.hpp"

namespace vorin {

int alias_case_rank(AliasCase case_) {
  switch (case_) {
    case AliasCase::Sensitive: return 0;
    case AliasCase::Auto: return 1;
    case AliasCase::Insensitive: return 2;
  }
  return 1;
}

}  // namespace vorin

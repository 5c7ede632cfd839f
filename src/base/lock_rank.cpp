/*
 * Gives each ranked lock a readable name, with "unknown" for values outside the enum.
 */
#include "base/lock_rank.hpp"

namespace vorin {

std::string_view lock_rank_name(LockRank rank) {
  switch (rank) {
    case LockRank::AppSlot: return "app slot";
    case LockRank::History: return "history";
    case LockRank::Project: return "project";
  }
  return "unknown";
}

}  // namespace vorin

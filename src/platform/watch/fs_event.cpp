/*
 * Gives each event kind its lower-case word; a value outside the enumerators falls through to
 * "modify".
 */
#include "platform/watch/fs_event.hpp"

namespace vorin {

std::string_view fs_event_kind_text(FsEventKind kind) {
  switch (kind) {
    case FsEventKind::Create: return "create";
    case FsEventKind::Modify: return "modify";
    case FsEventKind::Remove: return "remove";
    case FsEventKind::Rescan: return "rescan";
  }
  return "modify";
}

}  // namespace vorin

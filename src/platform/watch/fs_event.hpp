#pragma once
// What a folder watcher reports: debounced batches of changed paths, or the
// errors the watcher met.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

enum class FsEventKind {
  Create,  // the path appeared (created, or moved in)
  Modify,  // the content or the metadata changed
  Remove,  // the path disappeared (removed, or moved away)
  Rescan,  // events were lost; everything under the path may have changed
};

std::string_view fs_event_kind_text(FsEventKind kind);

struct FsEvent {
  FsEventKind kind = FsEventKind::Modify;
  std::vector<std::filesystem::path> paths;
  bool operator==(const FsEvent&) const = default;
};

// One call of the handler: either events or errors, never both empty.
struct WatchBatch {
  std::vector<FsEvent> events;
  std::vector<std::string> errors;
};

// Called on the watcher's own thread, once per debounced batch.
using WatchHandler = std::function<void(WatchBatch)>;

// Where an event source delivers what it sees, before debouncing.
class WatchSink {
 public:
  virtual ~WatchSink() = default;
  virtual void event(FsEventKind kind, const std::filesystem::path& path) = 0;
  virtual void error(std::string text) = 0;
};

// A running watch. Dropping it stops the watcher and releases its handler.
class WatchHandle {
 public:
  virtual ~WatchHandle() = default;
};

}  // namespace vorin

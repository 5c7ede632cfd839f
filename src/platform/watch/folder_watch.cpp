/*
 * Connects a source of raw file events, an InotifyWatcher or a ScanWatcher, to a debouncer and
 * puts both into one handle. watcher_kind_for suggests a source from the path, but watch_folder
 * uses the kind its caller passes.
 */
#include "platform/watch/folder_watch.hpp"

#include <utility>

#include "platform/watch/debouncer.hpp"
#include "platform/watch/inotify_watcher.hpp"
#include "platform/watch/scan_watcher.hpp"

namespace vorin {
namespace {

// The debouncer is built first and dropped last, so the source never reports
// into a stopped debouncer.
template <class Source>
class DebouncedWatch final : public WatchHandle {
 public:
  explicit DebouncedWatch(WatchHandler handler) : debouncer_(kWatchDebounce, std::move(handler)) {}
  // Members are destroyed in reverse order, so declaring this one before source_ is what makes the
  // source go first.
  Debouncer debouncer_;
  std::unique_ptr<Source> source_;
};

template <class Source, class... Args>
Result<std::unique_ptr<WatchHandle>, std::string> start_watch(const std::filesystem::path& folder,
                                                              WatchHandler handler, Args... args) {
  // Built on the heap before the source starts, because the source is given the debouncer by
  // reference and its address must not change when the handle is moved.
  auto watch = std::make_unique<DebouncedWatch<Source>>(std::move(handler));
  auto source = Source::start(folder, watch->debouncer_, args...);
  // Returning here destroys `watch`, which also stops the debouncer's thread.
  if (!source) return source.error();
  watch->source_ = std::move(source).value();
  return std::unique_ptr<WatchHandle>(std::move(watch));
}

}  // namespace

// Judges by the path's text alone and compares whole components: "/mnt/c" is scanned, while
// "/mntx" and the relative "mnt/c" are not.
WatcherKind watcher_kind_for(const std::filesystem::path& folder) {
  auto it = folder.begin();
  if (it == folder.end() || *it != "/") return WatcherKind::Native;
  ++it;
  // Repeated separators and "." components do not change the path.
  while (it != folder.end() && (it->empty() || *it == ".")) ++it;
  return it != folder.end() && *it == "mnt" ? WatcherKind::Scanning : WatcherKind::Native;
}

Result<std::unique_ptr<WatchHandle>, std::string> watch_folder(const std::filesystem::path& folder, WatcherKind kind,
                                                               WatchHandler handler) {
  if (kind == WatcherKind::Scanning) return start_watch<ScanWatcher>(folder, std::move(handler), kScanInterval);
  return start_watch<InotifyWatcher>(folder, std::move(handler));
}

}  // namespace vorin

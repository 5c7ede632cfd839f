/*
 * Registers a libgit2 filter that changes no content but reports each file on its way into the
 * object database. The filter's check is a plain function, so it finds the living WorkTreeHashes
 * through a global pointer; that object records the path and then runs the test's callback.
 * FirstHashHold blocks inside such a callback, and with it the hashing thread, until the test
 * releases it.
 */
#include "support/work_tree_hashes.hpp"

#include <git2.h>
#include <git2/sys/filter.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "core/history/git_handles.hpp"

namespace vorin::test {

namespace {

constexpr const char* kFilterName = "vorin-test-hashes";

std::atomic<WorkTreeHashes*> g_listener{nullptr};

// Never applies itself: it only hears which file is about to be hashed.
int check_file(git_filter*, void**, const git_filter_source* source, const char**) {
  // Filters are also asked in the other direction, when a checkout writes files; those calls are
  // not hashes and are skipped.
  if (git_filter_source_mode(source) == GIT_FILTER_TO_ODB) {
    if (WorkTreeHashes* listener = g_listener.load()) listener->heard(git_filter_source_path(source));
  }
  return GIT_PASSTHROUGH;
}

git_filter* listening_filter() {
  static git_filter filter = [] {
    git_filter made = GIT_FILTER_INIT;
    made.attributes = nullptr;  // asked about every file
    made.check = check_file;
    return made;
  }();
  return &filter;
}

}  // namespace

WorkTreeHashes::WorkTreeHashes(std::function<void(const std::string& path)> on_hash) : on_hash_(std::move(on_hash)) {
  git_library_init();
  // The pointer is set before the filter is registered, and the destructor unregisters the filter
  // before it clears the pointer, so a registered filter has a listener.
  if (g_listener.exchange(this) != nullptr) std::abort();  // one at a time
  if (git_filter_register(kFilterName, listening_filter(), 0) < 0) std::abort();
}

WorkTreeHashes::~WorkTreeHashes() {
  git_filter_unregister(kFilterName);
  g_listener.store(nullptr);
}

std::vector<std::string> WorkTreeHashes::paths() const {
  std::lock_guard lock(mutex_);
  return paths_;
}

void WorkTreeHashes::clear() {
  std::lock_guard lock(mutex_);
  paths_.clear();
}

// The lock ends before the callback runs, so a callback may call paths() or block for long without
// stopping other readers.
void WorkTreeHashes::heard(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    paths_.push_back(path);
  }
  if (on_hash_) on_hash_(path);
}

// `hashes_` is the last member, so the mutex and flags exist before the first callback can come
// and outlive the filter.
FirstHashHold::FirstHashHold()
    : hashes_([this](const std::string&) {
        std::unique_lock lock(mutex_);
        // Only the first hash waits; later ones pass at once.
        if (held_) return;
        held_ = true;
        moved_.notify_all();
        // The wait gives up the mutex while it sleeps, so release() can take it. A release() that
        // came earlier ends the wait immediately.
        in_time_ = moved_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
      }) {}

bool FirstHashHold::wait_until_held() {
  std::unique_lock lock(mutex_);
  return moved_.wait_for(lock, std::chrono::seconds(60), [this] { return held_; });
}

void FirstHashHold::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  moved_.notify_all();
}

// Stays false until the held thread has woken, so ask once the held work has finished.
bool FirstHashHold::released_in_time() {
  std::lock_guard lock(mutex_);
  return in_time_;
}

}  // namespace vorin::test

#include "core/files/own_writes.hpp"

#include <iterator>
#include <string_view>

#include "core/values/content_hash.hpp"

namespace vorin {
namespace {

// The components of a path as a path reads them: repeated "/" and "." parts
// after the first do not count.
std::vector<std::string_view> components(const Path& path) {
  std::string_view text = path.native();
  std::vector<std::string_view> parts;
  if (text.starts_with('/')) parts.push_back("/");
  bool first = true;
  while (!text.empty()) {
    const auto slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (!part.empty() && (part != "." || (first && parts.empty()))) parts.push_back(part);
    if (!part.empty()) first = false;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return parts;
}

// One text for every spelling of a path that `same_path` counts as the same. The
// parts are joined by NUL, which no part holds.
std::string path_key(const Path& path) {
  std::string key;
  for (const std::string_view part : components(path)) {
    key.append(part);
    key.push_back('\0');
  }
  return key;
}

void forget_entry(OwnWrites& record, std::list<OwnWrite>::iterator entry, const std::string& key) {
  record.by_path.erase(key);
  record.entries.erase(entry);
}

}  // namespace

bool same_path(const Path& a, const Path& b) { return a.native() == b.native() || components(a) == components(b); }

void record_own_write(OwnWrites& record, const Path& path, OwnMark mark) {
  std::string key = path_key(path);
  if (const auto old = record.by_path.find(key); old != record.by_path.end()) record.entries.erase(old->second);
  record.entries.push_back(OwnWrite{path, std::move(mark), record.clock()});
  record.by_path.insert_or_assign(std::move(key), std::prev(record.entries.end()));
}

bool is_own_write(OwnWrites& record, ProjectFs& fs, const Path& path) {
  const auto now = record.clock();
  while (!record.entries.empty() && now - record.entries.front().at >= kOwnWriteLifetime) {
    forget_entry(record, record.entries.begin(), path_key(record.entries.front().path));
  }
  const auto indexed = record.by_path.find(path_key(path));
  if (indexed == record.by_path.end()) return false;
  const auto found = indexed->second;
  switch (found->mark.kind) {
    case OwnMark::Kind::ContentHash: {
      auto bytes = fs.read(path);
      return bytes && content_hash(*bytes) == found->mark.hash;
    }
    case OwnMark::Kind::Present: {
      auto entry = fs.stat(path);
      return entry && entry->has_value();
    }
    case OwnMark::Kind::Removed: {
      auto entry = fs.stat(path);
      return entry && !entry->has_value();
    }
  }
  return false;
}

}  // namespace vorin

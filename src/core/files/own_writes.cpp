#include "core/files/own_writes.hpp"

#include <algorithm>
#include <string_view>

#include "core/project/content_hash.hpp"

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

}  // namespace

bool same_path(const Path& a, const Path& b) { return a.native() == b.native() || components(a) == components(b); }

void record_own_write(OwnWrites& record, const Path& path, OwnMark mark) {
  std::erase_if(record.entries, [&](const OwnWrite& e) { return same_path(e.path, path); });
  record.entries.push_back(OwnWrite{path, std::move(mark), record.clock()});
}

bool is_own_write(OwnWrites& record, ProjectFs& fs, const Path& path) {
  const auto now = record.clock();
  std::erase_if(record.entries, [&](const OwnWrite& e) { return now - e.at >= kOwnWriteLifetime; });
  const auto found = std::find_if(record.entries.begin(), record.entries.end(),
                                  [&](const OwnWrite& e) { return same_path(e.path, path); });
  if (found == record.entries.end()) return false;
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

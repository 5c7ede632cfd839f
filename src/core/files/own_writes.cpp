#include "core/files/own_writes.hpp"

#include <string_view>

namespace vorin {
namespace {

// The path's text with repeated "/" and "." parts after the first left out: one
// text for every spelling of a path that `same_path` counts as the same, since no
// part holds "/" and none is empty.
std::string normal_text(const Path& path) {
  std::string_view text = path.native();
  std::string out;
  out.reserve(text.size());
  if (text.starts_with('/')) out.push_back('/');
  const bool absolute = !out.empty();
  bool first = true;
  while (!text.empty()) {
    const auto slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (!part.empty() && (part != "." || (first && !absolute))) {
      if (!out.empty() && out.back() != '/') out.push_back('/');
      out.append(part);
    }
    if (!part.empty()) first = false;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return out;
}

void drop_expired(OwnWrites& record, std::chrono::steady_clock::time_point now) {
  while (!record.due.empty() && now - record.due.front().at >= kOwnWriteLifetime) {
    const OwnWrites::Due due = record.due.front();
    record.due.pop_front();
    const auto entry = record.by_path.find(*due.key);
    if (entry != record.by_path.end() && entry->second.stamp == due.stamp) record.by_path.erase(entry);
  }
}

}  // namespace

bool same_path(const Path& a, const Path& b) { return a.native() == b.native() || normal_text(a) == normal_text(b); }

void record_own_write(OwnWrites& record, const Path& path, OwnMark mark) {
  const auto at = record.clock();
  // What is due goes here too, so that a path written again and again while nothing
  // asks keeps only its recordings of the last 5 seconds.
  drop_expired(record, at);
  const std::uint64_t stamp = ++record.recordings;
  auto [entry, fresh] = record.by_path.try_emplace(normal_text(path));
  entry->second = OwnWrites::Entry{mark, at, stamp};
  record.due.push_back(OwnWrites::Due{at, stamp, &entry->first});
}

bool is_own_write(OwnWrites& record, ProjectFs& fs, const Path& path) {
  drop_expired(record, record.clock());
  const auto found = record.by_path.find(normal_text(path));
  if (found == record.by_path.end()) return false;
  const OwnMark& mark = found->second.mark;
  switch (mark.kind) {
    case OwnMark::Kind::ContentHash: {
      auto bytes = fs.read(path);
      return bytes && content_digest(*bytes) == mark.digest;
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

std::vector<OwnWrite> own_write_entries(const OwnWrites& record) {
  std::vector<OwnWrite> out;
  for (const OwnWrites::Due& due : record.due) {
    const auto entry = record.by_path.find(*due.key);
    if (entry == record.by_path.end() || entry->second.stamp != due.stamp) continue;
    out.push_back(OwnWrite{Path(entry->first), entry->second.mark, entry->second.at});
  }
  return out;
}

}  // namespace vorin

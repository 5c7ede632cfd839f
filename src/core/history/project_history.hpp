#pragma once
// ProjectHistory: the open history of one project: where its repository and
// work tree are, the repository itself, and the caches of the reading side.
// Used only by the thread that holds the history lock.

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/documents/body_counts.hpp"
#include "core/files/project_fs.hpp"
#include "core/values/content_hash.hpp"
#include "core/history/git_handles.hpp"
#include "core/history/version_record.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

inline constexpr std::string_view kLeftOutUnreadable = "could not be read: left out of the history until it can be read";

// The 20 bytes of an object id, as a map key, held in place.
struct OidKey {
  std::array<unsigned char, GIT_OID_RAWSZ> bytes{};
  bool operator==(const OidKey&) const = default;
};
OidKey oid_key(const git_oid& id);

}  // namespace vorin

// Object ids are evenly spread: their first bytes serve as the hash.
template <>
struct std::hash<vorin::OidKey> {
  std::size_t operator()(const vorin::OidKey& key) const noexcept {
    std::size_t out = 0;
    std::memcpy(&out, key.bytes.data(), sizeof out);
    return out;
  }
};

namespace vorin {

std::string oid_text(const git_oid& id);

// One commit read back: the Version fields but id, delta and absent.
struct CachedVersion {
  git_oid commit{};
  git_oid tree{};
  std::optional<git_oid> parent;
  DateTime time;
  VersionKind kind = VersionKind::Checkpoint;
  std::optional<CheckpointReason> reason;
  std::optional<std::string> title;
  std::string at;
  Counts counts;
  std::uint32_t files = 0;
  std::optional<std::string> device;
  std::optional<std::string> origin;
};

// What one stored document file says.
struct DocFacts {
  std::optional<ContentDigest> hash;  // the body's content hash; none when the file does not read as a document
  std::optional<std::string> id;
  std::optional<std::string> title;
  Counts counts;
};

// One folder of a stored version.
struct TreeListing {
  struct Entry {
    std::string name;
    git_oid id{};
  };
  std::vector<Entry> docs;        // names ending ".md"
  std::vector<Entry> other_md;    // other names with the extension md or markdown (any case)
  std::vector<Entry> folders;     // names not beginning with "."
};

struct ProjectHistory {
  Path root;     // the work tree: the project folder
  Path git_dir;  // as libgit2 reports it
  std::shared_ptr<ProjectFs> fs;
  std::set<std::string> reported_large;
  // Files of the work tree the last version could not read (left as the index
  // had them), and those already logged during this open.
  std::vector<std::string> unreadable;
  std::set<std::string> reported_unreadable;
  GitRepo repo;
  bool outside = false;
  bool redact_paths = false;

  std::unordered_map<OidKey, CachedVersion> versions;
  std::unordered_map<OidKey, DocFacts> facts;
  std::unordered_map<OidKey, std::shared_ptr<const TreeListing>> listings;
  // The documents of a whole version, by its root tree.
  std::unordered_map<OidKey, std::shared_ptr<const std::vector<struct DocAtVersion>>> doc_lists;
};

}  // namespace vorin


/*
 * Gives every node of a pass an id that no other node of the pass has. The claims of all files are
 * gathered first, then the nodes are sorted and served one by one, so a fallback id is checked
 * both against ids already given and against claims still waiting their turn. The adopt callback
 * runs right after a node gets its id, within the same loop. Folders with no file to hold an id
 * get one hashed from their path instead.
 */
#include "core/project/reconcile_ids.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/binder/file_names.hpp"
#include "core/values/object_id.hpp"
#include "core/project/reconcile.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {
namespace {

// The path without its ".md", as a key that sorts as its components do: each "/"
// becomes a NUL, which sorts below every byte a name may hold.
std::string id_sort_key(std::string_view path) {
  std::string key(strip_md_suffix(path));
  // With plain slashes "a b" would sort before "a/b", as a space is below a slash; with the NUL
  // "a/b" comes first.
  std::replace(key.begin(), key.end(), '/', '\0');
  return key;
}

}  // namespace

std::optional<std::string> scan_node_claim(const ScanNode& node) {
  // Stays null for a folder without a folder file, which therefore claims nothing.
  const std::optional<std::string>* id = nullptr;
  if (node.is_folder) {
    if (node.folder_file) id = &node.folder_file->meta.id;
  } else {
    id = &node.doc.meta.id;
  }
  // An id that fails is_safe_id counts as no claim, so assign_ids treats the node like one without
  // an id.
  if (id && *id && is_safe_id(**id)) return **id;
  return std::nullopt;
}

void assign_ids(std::vector<ScanNode>& nodes, const IdHistory& history, const std::function<void(ScanNode&)>& adopt) {
  std::unordered_set<std::string> claimed;
  claimed.reserve(nodes.size());
  std::vector<std::optional<std::string>> claims(nodes.size());
  // Opening: the ids an earlier run gave files without writing them, where the files
  // still claim what they claimed then (a copy: its original's id, which it gives up).
  std::vector<std::optional<std::string>> recorded(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].dropped) continue;
    claims[i] = scan_node_claim(nodes[i]);
    // A recorded id withdraws the claim before it reaches `claimed`. A copy that claims X but has
    // Y on record thus leaves X to its original and can get Y below.
    if (history.recorded && (recorded[i] = history.recorded(nodes[i].path, claims[i]))) claims[i].reset();
    if (claims[i]) claimed.insert(*claims[i]);
  }
  // Sorts by its fields in turn; false comes before true, so nodes kept in place lead.
  struct Key {
    bool not_kept_in_place;
    std::string parts;
    std::size_t index;
  };
  std::vector<Key> keys;
  keys.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].dropped) continue;
    bool in_place = false;
    // When "a.md" is a copy of "b.md" and both claim one id, path order alone would give it to the
    // copy. The last store holds the id at "b.md", so that node is served first and keeps it.
    if (claims[i] && history.previous) {
      auto prev = history.previous->nodes.find(*claims[i]);
      in_place = prev != history.previous->nodes.end() && prev->second.path == nodes[i].path;
    }
    keys.push_back({!in_place, id_sort_key(nodes[i].path), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.not_kept_in_place != b.not_kept_in_place) return !a.not_kept_in_place;
    if (const int order = a.parts.compare(b.parts); order != 0) return order < 0;
    // A folder "x" and a document "x.md" have equal keys, and std::sort is not stable: the index
    // makes the order certain.
    return a.index < b.index;
  });
  std::unordered_set<std::string> taken;
  taken.reserve(nodes.size());
  // Looks at claims too, so a fallback never takes an id whose claimant has not been served yet.
  auto unavailable = [&](std::string_view id) {
    std::string key(id);
    return claimed.count(key) > 0 || taken.count(key) > 0;
  };
  for (const Key& key : keys) {
    ScanNode& node = nodes[key.index];
    const auto& claim = claims[key.index];
    bool own = false;
    // Only `taken` is asked here: the node's own claim is in `claimed`, so `unavailable` would
    // refuse it.
    if (claim && !taken.count(*claim)) {
      node.id = *claim;
      own = true;
    } else {
      const StoredNode* prev = history.previous_at(node.path);
      const auto& kept = recorded[key.index];
      // If a file now claims the id this path had, for example because the document moved and took
      // its id along, the path must not keep it.
      if (prev && !claimed.count(prev->id) && !taken.count(prev->id) && is_safe_id(prev->id)) {
        node.id = prev->id;
      } else if (kept && !unavailable(*kept)) {
        node.id = *kept;
      } else if (!node.is_folder || node.folder_file) {
        node.id = new_object_id(unavailable);
      } else {
        node.id = derive_folder_id(node.path, unavailable);
      }
    }
    // Recorded for stale nodes as well, which keep the id in memory though their file is not
    // written.
    taken.insert(node.id);
    // Derived folder ids also reach the callback; adopt_id returns early for them.
    if (!own && !node.stale) adopt(node);
  }
}

// The text after the new line stays byte for byte as it was. It must not have an id line already,
// which adopt_id checks with rescan_has_id_line.
std::string prepend_id_line(std::string_view text, std::string_view id) {
  std::string out = "id: ";
  out += id;
  out += '\n';
  out += text;
  return out;
}

// The path is normalized and lower-cased first, so spellings that differ only in case or Unicode
// composition give the same id. If an id is taken, the attempt number is hashed in and the next
// one is tried.
std::string derive_folder_id(std::string_view path, const std::function<bool(std::string_view)>& is_taken) {
  const std::string key = to_lower_full(to_nfc(path));
  for (std::uint32_t attempt = 0;; ++attempt) {
    Blake3Hasher hasher;
    // Part of the hashed input: changing this text changes the derived id of every folder.
    hasher.update("vorin folder id 1\n");
    hasher.update(key);
    if (attempt > 0) {
      // The bytes are laid out by hand, lowest first, so that the result does not depend on the
      // machine; attempt 1 adds 1, 0, 0, 0.
      unsigned char le[4] = {static_cast<unsigned char>(attempt), static_cast<unsigned char>(attempt >> 8),
                             static_cast<unsigned char>(attempt >> 16), static_cast<unsigned char>(attempt >> 24)};
      hasher.update("\n");
      hasher.update(le, 4);
    }
    auto h = hasher.finalize();
    std::string id;
    // One first character and seven more make an id of eight; a first byte of 45 picks index 1.
    id += kIdFirstChars[h[0] % 22];
    for (int j = 1; j <= 7; ++j) id += kIdChars[h[j] % 32];
    if (!is_taken(id)) return id;
  }
}

}  // namespace vorin

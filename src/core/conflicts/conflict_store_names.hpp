#pragma once
// Names inside the conflict store ".vorin/conflicts": stored copies, their
// sidecars, notice markers and saved resolutions.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/conflicts/conflict_info.hpp"

namespace vorin {

inline constexpr std::string_view kConflictStore = ".vorin/conflicts";

// stem "." source "." seconds ".theirs" extension, or with "-2", "-3", ...
// before the extension when the store holds that name, its sidecar or its
// saved resolution. Seconds below 0 count as 0.
std::string stored_copy_name(const std::set<std::string>& store_names, std::string_view original_name,
                             ConflictSource source, std::int64_t scan_seconds);

struct StoredCopyName {
  std::string id;  // a safe id
  std::uint64_t seconds = 0;
  bool operator==(const StoredCopyName&) const = default;
};

// A name of the shape A.B.C.theirs.md or A.B.C.theirs-N.md: B an id, C seconds.
std::optional<StoredCopyName> parse_stored_copy_name(std::string_view name);

// ".notice-" + the content hash of the name.
std::string notice_name(std::string_view stored_name);
// ".resolve-" + the content hash of the name + ".json".
std::string resolve_file_name(std::string_view stored_name);
// The same inside the store, and its ".data" twin.
std::string resolve_file_path(std::string_view stored_name);
std::string resolve_data_path(std::string_view stored_name);

}  // namespace vorin

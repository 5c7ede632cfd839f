#pragma once
// The names and the small file of the revision rounds in ".vorin/revisions":
// round folders "r<n>", the round file "round.yaml" and the baselines
// "<id>.md".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/rfc3339.hpp"

namespace vorin {

inline constexpr std::string_view kRevisionsFolder = ".vorin/revisions";
inline constexpr std::string_view kRoundFileName = "round.yaml";

// The round file as read.
struct StoredRevisionRound {
  std::uint32_t round = 0;
  std::string started;
  std::uint32_t docs = 0;
  bool operator==(const StoredRevisionRound&) const = default;
};

// ".vorin/revisions/r<n>".
std::string revision_round_dir(std::uint32_t n);
// The round a folder name stands for: "r" and a number without a leading
// zero that fits 32 bits.
std::optional<std::uint32_t> round_folder_number(std::string_view name);
// The id of a baseline file name ("abc.md" is the baseline of "abc"); none for
// anything that is not a safe id followed by ".md", or a sync-conflict copy.
std::optional<std::string> revision_file_id(std::string_view file_name);

// None when the bytes are not UTF-8, do not read as a mapping, lack a key,
// give a key twice or hold a value of the wrong kind.
std::optional<StoredRevisionRound> read_revision_round(std::string_view bytes);
// "round: {}\nstarted: {}\ndocs: {}\n", the time to the whole second with a
// numeric offset ("+00:00", never "Z").
std::string write_revision_round(std::uint32_t round, const DateTime& started, std::uint32_t docs);

}  // namespace vorin

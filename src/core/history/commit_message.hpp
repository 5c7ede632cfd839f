#pragma once
// The commit message of a version: a summary line by kind, one empty line,
// then the trailers (Vorin-Kind, Vorin-Reason, Vorin-Device, Vorin-Words,
// Vorin-Chars, Vorin-Title, Vorin-Origin). Reading takes the trailers of the
// message's last paragraph only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/body_counts.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

struct CommitText {
  VersionKind kind = VersionKind::Checkpoint;
  std::optional<CheckpointReason> reason;
  std::optional<std::string> title;
  std::optional<std::string> device;
  std::optional<std::string> origin;
  Counts counts;
};

std::string_view version_kind_text(VersionKind kind);
std::string_view checkpoint_reason_text(CheckpointReason reason);
std::optional<VersionKind> version_kind_named(std::string_view text);
std::optional<CheckpointReason> checkpoint_reason_named(std::string_view text);

std::string write_commit_message(const CommitText& text);

// Key to value, from the message's last paragraph; a later key wins.
std::map<std::string, std::string> read_trailers(std::string_view message);

// A trailer count: an unsigned 32-bit decimal, a leading "+" allowed.
std::optional<std::uint32_t> read_trailer_count(std::string_view text);

}  // namespace vorin

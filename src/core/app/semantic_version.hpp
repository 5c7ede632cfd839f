#pragma once
// Semantic versions as releases name them: major.minor.patch of unsigned decimals without
// leading zeros, then an optional "-pre" and "+build" of dot-separated [0-9A-Za-z-]
// identifiers.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;
  bool operator==(const SemanticVersion&) const = default;  // build metadata included
};

std::optional<SemanticVersion> parse_semantic_version(std::string_view text);
std::string semantic_version_text(const SemanticVersion& version);

// Precedence: major, minor, patch, then the pre-release identifiers (numeric ones by value and
// below alphanumeric ones, a shorter list first when one is the start of the other), a version
// without pre-release above one with it. Build metadata is not looked at.
std::strong_ordering semantic_precedence(const SemanticVersion& a, const SemanticVersion& b);

// Whether a release is newer than the running version by precedence.
bool release_is_newer(const SemanticVersion& running, const SemanticVersion& release);

}  // namespace vorin

#pragma once
// Which incoming files the research folder takes, and as what: PDFs and
// pictures whose bytes match their extension byte for byte, Markdown and text
// files as notes; everything else is refused with a reason.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/research/research_records.hpp"

namespace vorin {

// A research file holds 1 byte to 100 MiB.
inline constexpr std::uint64_t kMaxResearchFileBytes = 104'857'600;

struct ResearchRaw {
  std::string extension;  // lower case
  bool operator==(const ResearchRaw&) const = default;
};
struct ResearchText {
  std::string text;  // UTF-8, without a leading byte-order mark
  bool operator==(const ResearchText&) const = default;
};
struct ResearchRefused {
  ResearchSkipReason reason = ResearchSkipReason::Unsupported;
  bool operator==(const ResearchRefused&) const = default;
};
using ResearchFileClass = std::variant<ResearchRaw, ResearchText, ResearchRefused>;

// One file on its way into the research folder.
struct IncomingResearchFile {
  std::string name;   // display name, reported back in skips
  std::string bytes;  // empty for a skip made before reading
  ResearchFileClass file_class;
};

ResearchFileClass classify_research_file(std::string_view name, std::string_view bytes);

// "png", "jpg", "gif" or "webp" by the first bytes; none for anything else.
std::optional<std::string> sniff_picture_kind(std::string_view bytes);

// The bytes begin with "%PDF-".
bool is_pdf_bytes(std::string_view bytes);

IncomingResearchFile research_skip_item(std::string name, ResearchSkipReason reason);

}  // namespace vorin

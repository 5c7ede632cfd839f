/*
 * Decides from a file's name and bytes whether it is kept as it is, taken as text or refused. Size
 * is judged before the extension, so an empty file of an unknown kind is refused as empty. The
 * extension then picks the test the bytes must pass, and failing it means unreadable rather than
 * unsupported.
 */
#include "core/research/research_classify.hpp"

#include "base/utf8.hpp"
#include "core/research/research_names.hpp"

namespace vorin {

std::optional<std::string> sniff_picture_kind(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "jpg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "gif";
  // Bytes 4 to 7 hold the RIFF chunk's size, which varies, so they are skipped. The length test
  // comes first because substr throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "webp";
  return std::nullopt;
}

bool is_pdf_bytes(std::string_view bytes) { return bytes.starts_with("%PDF-"); }

ResearchFileClass classify_research_file(std::string_view name, std::string_view bytes) {
  if (bytes.empty()) return ResearchRefused{ResearchSkipReason::Empty};
  if (bytes.size() > kMaxResearchFileBytes) return ResearchRefused{ResearchSkipReason::TooLarge};
  const std::string ext = extension_lower(name);
  if (ext == "pdf") {
    if (is_pdf_bytes(bytes)) return ResearchRaw{ext};
    return ResearchRefused{ResearchSkipReason::Unreadable};
  }
  if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "webp") {
    if (sniff_picture_kind(bytes)) return ResearchRaw{ext};
    return ResearchRefused{ResearchSkipReason::Unreadable};
  }
  if (ext == "md" || ext == "markdown" || ext == "txt") {
    std::string_view text = bytes;
    // The byte-order mark is dropped so that it does not become part of the note. A file holding
    // only the mark gives an empty text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!is_valid_utf8(text)) return ResearchRefused{ResearchSkipReason::Unreadable};
    return ResearchText{std::string(text)};
  }
  return ResearchRefused{ResearchSkipReason::Unsupported};
}

// Sets the refusal directly, without classifying, so a caller can report a reason for a file whose
// bytes it does not have.
IncomingResearchFile research_skip_item(std::string name, ResearchSkipReason reason) {
  return IncomingResearchFile{std::move(name), {}, ResearchRefused{reason}};
}

}  // namespace vorin

/*
 * Splits file names and checks research paths by text alone, without touching the disk. The stem
 * and extension functions share one rule for which dot counts, so a name's parts agree with each
 * other.
 */
#include "core/research/research_names.hpp"

#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

// The place of the "." that starts the extension, or npos.
std::size_t extension_dot(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

std::string_view file_stem(std::string_view name) {
  const std::size_t dot = extension_dot(name);
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string extension_lower(std::string_view name) {
  const std::size_t dot = extension_dot(name);
  return dot == std::string_view::npos ? std::string() : to_lower_full(name.substr(dot + 1));
}

// The stem is a prefix of the name, so cutting its length leaves the rest: "a.tar.gz" gives ".gz"
// and ".env" gives an empty view.
std::string_view file_extension_with_dot(std::string_view name) { return name.substr(file_stem(name).size()); }

ResearchKind research_kind_of_name(std::string_view name) {
  const std::string ext = extension_lower(name);
  if (ext == "md" || ext == "markdown") return ResearchKind::Note;
  if (ext == "pdf") return ResearchKind::Pdf;
  if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "webp") return ResearchKind::Image;
  return ResearchKind::Other;
}

std::string note_extension(std::string_view name) {
  std::string ext = extension_lower(name);
  return ext == "txt" ? std::string("md") : ext;
}

bool is_valid_research_path(std::string_view path) {
  // On Windows a backslash separates folders and a colon can mark a drive, so a part holding
  // either would not be a plain name there.
  if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
  if (!path.starts_with("research/")) return false;
  // The "<=" gives a trailing slash its empty last part: "research/a/" has size 11, the last round
  // starts at 11, and the empty part is refused.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string_view last_path_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace vorin

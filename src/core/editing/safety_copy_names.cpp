/*
 * Builds and recognises the names of safety copies by string work alone, without looking at the
 * disk.
 */
#include "core/editing/safety_copy_names.hpp"

#include "core/binder/file_names.hpp"

namespace vorin {

std::int64_t unix_seconds(std::chrono::system_clock::time_point at) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
  return seconds < 0 ? 0 : seconds;
}

std::string conflict_copy_base(std::string_view doc_path, std::string_view id, std::int64_t seconds) {
  // The folder is dropped before the suffix: "manuscript/One.md" leaves "One".
  const std::string_view stem = strip_md_suffix(split_parent(doc_path).second);
  return std::string(capped_stem(stem)) + "." + title_slug(id) + "." + std::to_string(seconds) + ".theirs";
}

std::string recovery_copy_base(std::string_view title, std::string_view id, std::int64_t seconds) {
  return file_stem_from_title(title) + "." + title_slug(id) + "." + std::to_string(seconds);
}

std::string kept_text_link_path(std::string_view conflict_copy_path) {
  return std::string(conflict_copy_path) + ".kept";
}

bool is_recovery_copy_path(std::string_view path) {
  // The closing slash keeps a sibling such as ".vorin/recovery2/a.md" from matching.
  const std::string prefix = std::string(kRecoveryFolder) + "/";
  if (!path.starts_with(prefix)) return false;
  const std::string_view name = path.substr(prefix.size());
  // The dot rule also shuts out "..", and the backslash is refused because Windows reads it as a
  // separator; "a.md" passes, "sub/a.md" does not.
  return !name.empty() && !name.starts_with('.') && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace vorin

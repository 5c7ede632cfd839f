/*
 * Turns the dismissed codex names into JSON text and back, and merges new names into a project's
 * stored list by rewriting the whole file.
 */
#include "core/ai/dismissed_names.hpp"

#include <set>

#include "core/ai/codex_candidates.hpp"
#include "core/ai/name_index.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

std::string ser_dismissed(const Dismissed& dismissed) {
  std::string text = to_json_string(dismissed, JsonLayout::pretty);
  text.push_back('\n');
  return text;
}

Result<Dismissed, JsonReadError> read_dismissed(std::string_view text) { return read_json_text<Dismissed>(text); }

Path dismissed_names_path(const Path& root) { return root / ".vorin" / "ai" / "codex-dismissed.json"; }

Status dismiss_codex_names(ProjectFs& fs, const Path& root, const std::vector<std::string>& names) {
  // The file is replaced as a whole, so the earlier names must be in the set first; the set also
  // drops duplicates and gives the byte order.
  std::set<std::string, std::less<>> kept = load_dismissed_names(fs, root);
  for (const auto& name : names) {
    std::string folded = fold_name(name);
    if (!folded.empty()) kept.insert(std::move(folded));
  }
  const Path path = dismissed_names_path(root);
  if (auto made = fs.create_dir_all(path.parent_path()); !made.ok()) {
    return AppError::io(path.parent_path().string(), made.error());
  }
  return fs.write_atomic(path, ser_dismissed(Dismissed{1, {kept.begin(), kept.end()}}));
}

}  // namespace vorin

/*
 * Puts incoming files into the research folder without storing the same bytes twice. A store
 * request first compares the content's hash with the files already there and answers with the path
 * of a match. Otherwise it derives a stem and an extension from the incoming name, gives note text
 * a front matter id where needed, and writes the result under a free name. The hashes stay in the
 * project state between calls.
 */
#include "core/research/research_store.hpp"

#include "core/binder/file_names.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/values/content_hash.hpp"
#include "core/values/object_id.hpp"
#include "core/research/front_matter_block.hpp"
#include "core/research/research_hash_cache.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_names.hpp"
#include "core/yaml_edit/yaml_id_line.hpp"

namespace vorin {
namespace {

inline constexpr std::size_t kNoteTitleLimit = 200;

bool is_id_taken(const ProjectState& state, std::string_view id) {
  return state.store.nodes.count(std::string(id)) != 0;
}

std::string new_research_id(const ProjectState& state) {
  return new_object_id([&](std::string_view id) { return is_id_taken(state, id); });
}

// The stored text of a note: the text itself when its front matter carries a
// usable id of its own, else the text with a fresh id.
std::string note_content(const ProjectState& state, std::string_view text, const std::string& title) {
  // Text that does not parse is handled like text without front matter: a new block goes in front
  // and the whole text stays unchanged below it.
  auto parsed = read_document(text);
  if (!parsed.ok() || !parsed.value().split.has_front_matter) {
    return front_matter_block({{"id", new_research_id(state)}, {"title", title}}) + std::string(text);
  }
  const ParsedDocument& doc = parsed.value();
  // An id that a node of the project already holds is not kept, so two objects do not end up
  // sharing one.
  if (doc.meta.id && is_safe_id(*doc.meta.id) && !is_id_taken(state, *doc.meta.id)) return std::string(text);
  const std::string id = new_research_id(state);
  // With no id line there is nothing to replace and the id is stamped in. Otherwise the front
  // matter is rendered from the parsed fields, with the new id in place of the old.
  if (!yaml_has_id_line(doc.split.yaml)) return stamp_doc_id(text, id);
  DocMeta meta = doc.meta;
  meta.id = id;
  return render_front_matter(meta) + std::string(doc.split.body);
}

}  // namespace

Result<std::optional<std::string>> research_file_scan(ProjectState& state, std::string_view bytes) {
  const std::string wanted = content_hash(bytes);
  const std::vector<ResearchFileEntry> files = TRY(research_scan(state));
  ResearchHashCache& hashes = research_hashes_of(state);
  for (const ResearchFileEntry& file : files) {
    // Different lengths rule out equal bytes, which spares reading the file.
    if (file.entry.len != bytes.size()) continue;
    auto cached = hashes.find(file.path);
    if (cached == hashes.end() || cached->second.len != file.entry.len ||
        cached->second.modified != file.entry.modified) {
      auto read = project_files_read_regular(state.files, file.path);
      if (!read.ok()) continue;
      ResearchHashEntry entry{file.entry.len, file.entry.modified, content_hash(read.value())};
      // A stale entry may already stand under this path, so it has to be overwritten; a plain
      // insert would keep the old hash.
      cached = hashes.insert_or_assign(file.path, std::move(entry)).first;
    }
    if (cached->second.hash == wanted) return file.path;
  }
  return std::optional<std::string>();
}

Result<std::string> research_create_file(ProjectState& state, std::string_view stem, std::string_view extension,
                                         std::string_view content) {
  const auto folder = TRY(project_files_stat(state.files, kResearchFolder));
  if (!folder) TRY(project_files_create_dirs_synced(state.files, kResearchFolder));
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, kResearchFolder));
  // The dot belongs to the suffix: "md" becomes ".md", while an empty extension adds no trailing
  // dot.
  const std::string suffix = extension.empty() ? std::string() : "." + std::string(extension);
  const std::string path = join_rel_path(kResearchFolder, free_file_name(stem, suffix, names));
  TRY(project_files_write_recorded(state.files, path, content));
  return path;
}

Result<std::string> research_store_file(ProjectState& state, std::string_view name, std::string_view bytes,
                                        const std::optional<std::string>& note_text) {
  if (auto existing = TRY(research_file_scan(state, bytes))) return std::move(*existing);
  const std::string stem = file_stem_or_file(file_stem(name));
  const std::string extension = note_extension(name);
  if (!note_text) return research_create_file(state, stem, extension, bytes);
  std::string title = squash_spaces_limit(file_stem(name), kNoteTitleLimit);
  if (title.empty()) title = stem;
  return research_create_file(state, stem, extension, note_content(state, *note_text, title));
}

}  // namespace vorin

/*
 * Reads and edits the family links kept in the front matter of character entries. Adding and
 * removing are each given as a step, a function that gets the links held and the front matter
 * lines and returns the new list with its line, or nothing. One shared routine reads the file,
 * runs the step, checks the edited text by parsing it again and writes it only over the text it
 * read. After a write the same bytes are loaded into the project state. Callers either learn that
 * the file kept changing or get a busy error for it.
 */
#include "core/families/family_links.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/log_line.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_entry_writer.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/codex/entry_key_edit.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_key_block.hpp"
#include "core/families/family_list_line.hpp"
#include "core/project/project_log_text.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"

namespace vorin {
namespace {

constexpr std::string_view kFamilyKey = "family";
// Times an edit is made again when another program changed the file between
// its read and its write.
constexpr int kEditAttempts = 3;

// The list after a change, and its line (none: the key goes).
struct FamilyListChange {
  // The whole list as it should read afterwards. It is what the edited text is checked against and
  // what the fallback writes, so it must describe the same links as the line.
  std::vector<FamilyLink> links;
  std::optional<std::string> line;
};

// Given the links the entry holds and its front matter lines: the change, or
// none when there is nothing to write.
using FamilyListStep =
    std::function<std::optional<FamilyListChange>(const std::vector<FamilyLink>& held, const YamlLines& yaml)>;

const PlainValue* family_value(const DocMeta& meta) {
  auto it = meta.kept.find(std::string(kFamilyKey));
  return it == meta.kept.end() ? nullptr : &it->second;
}

std::vector<FamilyLink> links_of(std::string_view path, const DocMeta& meta) {
  std::vector<std::string> warnings;  // these edits drop the reader's warnings
  return read_family_links(path, family_value(meta), warnings);
}

// Takes its argument by value, so the caller's record keeps its key.
DocMeta without_family(DocMeta meta) {
  meta.kept.erase(std::string(kFamilyKey));
  return meta;
}

// The edited text reads, holds exactly the links meant, and every other key as before.
bool reads_as_meant(std::string_view edited, const DocMeta& before, std::string_view path,
                    const std::vector<FamilyLink>& links) {
  auto parsed = read_document(edited);
  if (!parsed.ok()) return false;
  // The order of the links counts in this comparison. The family key is left out of the second one
  // because it is the part meant to change.
  return links_of(path, parsed.value().meta) == links &&
         without_family(parsed.value().meta) == without_family(before);
}

PlainValue stored_family(const std::vector<FamilyLink>& links) {
  PlainValue list = PlainValue::array();
  for (const FamilyLink& link : links)
    list.push_back({{"relation", std::string(family_relation_word(link.relation))}, {"of", link.of}});
  return list;
}

// The document with the change made: its line edited in place when that reads
// back as meant, else the front matter written whole with the body kept.
std::string changed_text(std::string_view text, const ParsedDocument& parsed, std::string_view path,
                         const FamilyListChange& change) {
  std::optional<std::string> edited = edit_entry_keys_in_place(text, {{std::string(kFamilyKey), change.line}});
  // Tried only when the edit in place gives no text; one that gives text but fails the check below
  // goes straight to the full rewrite.
  if (!edited) {
    edited = change.line ? replace_front_matter_key_block(text, kFamilyKey, *change.line)
                         : remove_front_matter_key_block(text, kFamilyKey);
  }
  if (edited && reads_as_meant(*edited, parsed.meta, path, change.links)) return *edited;
  log_line(project_files_display_path(path) + ": frontmatter re-serialised");
  DocMeta meta = without_family(parsed.meta);
  // An empty list leaves the key out altogether instead of storing an empty value.
  if (!change.links.empty()) meta.kept[std::string(kFamilyKey)] = stored_family(change.links);
  const std::string stem = std::filesystem::path(std::string(path)).stem().string();
  return render_codex_entry(meta, CodexKind::Character, stem) + std::string(parsed.split.body);
}

// Reads the entry, changes its list as the step says and writes it, only over
// the text that was read: a file another program saved meanwhile is read again.
Result<FamilyListWrite> change_family_list_once_landed(ProjectState& state, std::string_view id,
                                                       const FamilyListStep& step) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::string path = node->path;
  // Each round reads the file afresh and runs the step again on the links found there, so links
  // saved by another program in between are kept. A step can therefore run several times and must
  // not use up what it holds.
  for (int attempt = 0; attempt < kEditAttempts; ++attempt) {
    const std::string text = TRY(project_files_read(state.files, path));
    auto parsed = read_document(text);
    if (!parsed.ok()) return project_error_with_path(state.files, path, parsed.error().text());
    const std::optional<FamilyListChange> change =
        step(links_of(path, parsed.value().meta), cut_yaml_lines(parsed.value().split.yaml));
    // Leaves the file untouched, for example when the links to add are already there.
    if (!change) return FamilyListWrite::nothing_to_write;
    const std::string edited = changed_text(text, parsed.value(), path, *change);
    const bool written = TRY(project_files_write_recorded_if(state.files, path, edited, text));
    // False means that the file no longer held the text read above, so the next round starts over;
    // other failures have already returned.
    if (written) {
      TRY(doc_load_bytes(state, id, path, edited));
      return FamilyListWrite::written;
    }
  }
  return FamilyListWrite::changed_outside;
}

Status change_family_list(ProjectState& state, std::string_view id, const FamilyListStep& step) {
  const FamilyListWrite outcome = TRY(change_family_list_once_landed(state, id, step));
  // Having nothing to write counts as success too; only a file that changed in every attempt
  // becomes an error.
  if (outcome != FamilyListWrite::changed_outside) return {};
  const StoredNode* node = TRY(store_find_node(state.store, id));
  return AppError::busy(node->path);
}

// The step that adds the links the entry does not hold yet.
FamilyListStep adding_links(const std::vector<FamilyLink>& links) {
  // The links are captured by reference, so the step must not outlive the caller's list. The
  // callers here use it up within the same call.
  return [&links](const std::vector<FamilyLink>& held, const YamlLines& yaml) -> std::optional<FamilyListChange> {
    std::vector<FamilyLink> added;
    for (const FamilyLink& link : links) {
      // Checks the new links against each other as well: with A held, asking for A, B and B adds a
      // single B.
      if (std::find(held.begin(), held.end(), link) == held.end() &&
          std::find(added.begin(), added.end(), link) == added.end())
        added.push_back(link);
    }
    if (added.empty()) return std::nullopt;
    FamilyListChange change{held, std::nullopt};
    change.links.insert(change.links.end(), added.begin(), added.end());
    const auto line = std::find_if(yaml.begin(), yaml.end(),
                                   [](const std::string& l) { return is_top_key_line(l, kFamilyKey); });
    // An existing family line is passed on with only the added links. When there is no such line,
    // or no line comes back, the whole list is rendered instead.
    if (line != yaml.end()) change.line = write_family_list(line_text(*line), added);
    if (!change.line) change.line = render_family_links(change.links);
    return change;
  };
}

}  // namespace

Result<std::string> character_entry_path(const ProjectState& state, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::optional<CodexKindRef> kind = codex_kind_of_path(node->path);
  // The test for a missing kind has to come before the kind is read.
  if (node->doc() == nullptr || node->in_trash || !kind || kind->kind != CodexKind::Character)
    return AppError::invalid(std::string(id) + " is not a character entry");
  return node->path;
}

Result<std::optional<std::vector<FamilyLink>>> read_entry_family_links(const ProjectState& state,
                                                                       std::string_view path) {
  const std::string text = TRY(project_files_read(state.files, path));
  auto parsed = read_document(text);
  // A document that does not parse gives a success without a list, while a file that cannot be
  // read gives an error, so callers can tell the two apart.
  if (!parsed.ok()) return std::optional<std::vector<FamilyLink>>();
  return std::optional(links_of(path, parsed.value().meta));
}

Status add_family_links(ProjectState& state, std::string_view id, const std::vector<FamilyLink>& links) {
  return change_family_list(state, id, adding_links(links));
}

Result<FamilyListWrite> add_family_links_unless_changed(ProjectState& state, std::string_view id,
                                                        const std::vector<FamilyLink>& links) {
  // Hands the outcome to the caller, who can react to changed_outside, where add_family_links
  // reports it as an error.
  return change_family_list_once_landed(state, id, adding_links(links));
}

bool is_family_tie(const FamilyLink& link, std::string_view other, std::optional<FamilyRelation> relation) {
  if (link.of != other) return false;
  // Without a relation any link to the other person counts as a tie.
  if (!relation || link.relation == *relation) return true;
  // A relation named from the other person's side matches as well, because the entry may hold its
  // inverse.
  const auto inverse = inverse_family_relations(*relation);
  return std::find(inverse.begin(), inverse.end(), link.relation) != inverse.end();
}

Status remove_family_ties(ProjectState& state, std::string_view id, std::string_view other,
                          std::optional<FamilyRelation> relation) {
  return change_family_list(state, id, [&](const std::vector<FamilyLink>& held, const YamlLines&)
                                           -> std::optional<FamilyListChange> {
    FamilyListChange change{held, std::nullopt};
    std::erase_if(change.links, [&](const FamilyLink& link) { return is_family_tie(link, other, relation); });
    // Removing can only shorten the list, so an equal size means that no link matched and the file
    // stays as it is.
    if (change.links.size() == held.size()) return std::nullopt;
    change.line = render_family_links(change.links);
    return change;
  });
}

}  // namespace vorin

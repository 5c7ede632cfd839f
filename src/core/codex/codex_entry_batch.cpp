#include "core/codex/codex_entry_batch.hpp"

#include <algorithm>

#include "core/binder/file_names.hpp"
#include "core/codex/codex_entry_lines.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_entry_paths.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_entry_templates.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/documents/document.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_state.hpp"
#include "core/project/touched_rescan.hpp"
#include "core/templates/template_fill.hpp"
#include "core/templates/template_operations.hpp"
#include "core/text/nonblank_title.hpp"

namespace vorin {
namespace {

// The threads new entries are read back on before they are written.
constexpr std::size_t kEntryReadThreads = 4;

// What the entries one command makes share: the template chosen for each kind
// and reference (read once; a choice that wrote the templates folder is made
// again by the next entry, which then finds the folder), the folders written
// into with the names written there (the folder made or found once, settled
// once after the last entry), and what the one look at the tree afterwards
// must check.
struct EntryBatch {
  struct ChosenTemplate {
    CodexKindRef kind;
    std::optional<std::string> ref;
    TemplateChoice choice;
  };
  struct WrittenFolder {
    std::string folder;
    std::vector<std::string> names;
  };
  std::vector<ChosenTemplate> templates;
  TemplateChoice unkept;
  std::vector<WrittenFolder> folders;
  TouchedFolders touched;
};

Result<const TemplateChoice*> batch_template(ProjectState& state, EntryBatch& batch, const CodexKindRef& kind,
                                             const std::optional<std::string>& ref) {
  for (const EntryBatch::ChosenTemplate& chosen : batch.templates)
    if (chosen.kind == kind && chosen.ref == ref) return &chosen.choice;
  TemplateChoice choice = TRY(choose_template(state, kind, ref));
  if (choice.upkeep != TemplatesUpkeep::None) {
    batch.unkept = std::move(choice);
    return &batch.unkept;
  }
  batch.templates.push_back({kind, ref, std::move(choice)});
  return &batch.templates.back().choice;
}

// A new entry's text, before it is read back and written.
struct PreparedEntry {
  std::string id;
  std::string title;
  CodexKindRef kind;
  std::string text;
};

// The entry's text from its template (the templates folder kept as the choice
// asks, before the next entry chooses); its id is new unless the request names
// one, and none the batch prepared already.
Result<PreparedEntry> prepare_entry(ProjectState& state, const NewCodexEntry& request, EntryBatch& batch,
                                    const std::vector<PreparedEntry>& prepared) {
  const std::string title = TRY(nonblank_title(request.title));
  std::vector<Alias> aliases = TRY(check_alias_list(request.aliases));
  const TemplateChoice& choice = *TRY(batch_template(state, batch, request.kind, request.template_ref));
  if (choice.chosen) {
    std::vector<std::string> warnings;
    for (Alias& alias : read_alias_list(kept_key_value(choice.chosen->front_matter, "aliases"), warnings)) {
      if (std::none_of(aliases.begin(), aliases.end(), [&](const Alias& a) { return a.text == alias.text; }))
        aliases.push_back(std::move(alias));
    }
  }
  const std::string id = request.id ? *request.id : new_object_id([&](std::string_view candidate) {
    return state.store.nodes.count(std::string(candidate)) != 0 ||
           std::any_of(prepared.begin(), prepared.end(), [&](const PreparedEntry& p) { return p.id == candidate; });
  });
  const ProjectTemplate* from = choice.chosen ? &*choice.chosen : nullptr;
  const std::string body = from ? fill_template(from->body, title, template_date_text(state)) : std::string();
  std::string text =
      "---\n" + new_entry_yaml(id, title, request.kind, aliases, from, request.name, request.family) + "---\n" + body;
  TRY(keep_templates_folder(state, choice.upkeep));
  return PreparedEntry{id, title, request.kind, std::move(text)};
}

// Writes the prepared entry (read back as `parsed`) and puts it into the store.
Status write_prepared_entry(ProjectState& state, const PreparedEntry& entry, ParsedDocument parsed,
                            EntryBatch& batch) {
  const std::string folder = codex_kind_folder(entry.kind);
  const std::string stem = file_stem_from_title(entry.title);
  auto written = std::find_if(batch.folders.begin(), batch.folders.end(),
                              [&](const EntryBatch::WrittenFolder& f) { return f.folder == folder; });
  const std::string path =
      TRY(written == batch.folders.end() ? free_entry_path(state, entry.kind, stem) : free_path_in(state, folder, stem));
  TRY(project_files_write_recorded_folder_unsynced(state.files, path, entry.text));
  if (written == batch.folders.end()) written = batch.folders.insert(batch.folders.end(), {folder, {}});
  written->names.push_back(path.substr(folder.size() + 1));

  const std::string tag = codex_kind_tag(entry.kind);
  StoredNode node;
  node.id = entry.id;
  node.path = path;
  node.parent = tag;
  node.data = doc_record_with_hash(path, std::move(parsed.meta), std::string(parsed.split.body)).data;
  state.store.nodes.insert_or_assign(entry.id, std::move(node));
  append_to_kind_folder(state.store, tag, entry.id);
  std::vector<std::string>& kinds = batch.touched.codex_kinds;
  if (std::find(kinds.begin(), kinds.end(), tag) == kinds.end()) kinds.push_back(tag);
  batch.touched.written.insert_or_assign(path, entry.text);
  return {};
}

// Reads the prepared texts back and writes them in order. The quick front matter
// reader takes what the entry writers emit; the texts it leaves (a template's own
// keys may need the full YAML reader) are read on several threads.
Status write_prepared_entries(ProjectState& state, const std::vector<PreparedEntry>& prepared, EntryBatch& batch) {
  std::vector<std::optional<Result<ParsedDocument, YamlError>>> parsed(prepared.size());
  std::vector<std::size_t> left;
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    if (auto quick = read_document_quickly(prepared[k].text)) {
      parsed[k].emplace(std::move(*quick));
    } else {
      left.push_back(k);
    }
  }
  parallel_for(left.size(), kEntryReadThreads,
               [&](std::size_t i) { parsed[left[i]].emplace(read_document(prepared[left[i]].text)); });
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    if (!parsed[k]->ok()) return AppError::invalid("the new entry doesn't parse: " + parsed[k]->error().text());
    TRY(write_prepared_entry(state, prepared[k], std::move(*parsed[k]).value(), batch));
  }
  return {};
}

// Settles the folders the batch wrote into and brings the tree up to date once;
// a failed flush is reported after the tree took the entries in.
Status finish_entry_batch(ProjectState& state, EntryBatch& batch) {
  Status flushed;
  for (const EntryBatch::WrittenFolder& written : batch.folders) {
    if (flushed.ok()) flushed = project_files_settle_folder(state.files, written.folder, written.names);
  }
  if (!batch.touched.codex_kinds.empty()) project_rescan_touched(state, batch.touched);
  return flushed;
}

}  // namespace

Result<std::vector<std::string>> create_codex_entries(ProjectState& state, const std::vector<NewCodexEntry>& requests) {
  EntryBatch batch;
  std::vector<PreparedEntry> prepared;
  prepared.reserve(requests.size());
  for (const NewCodexEntry& request : requests) prepared.push_back(TRY(prepare_entry(state, request, batch, prepared)));
  Status written = write_prepared_entries(state, prepared, batch);
  Status finished = finish_entry_batch(state, batch);
  TRY(std::move(written));
  TRY(std::move(finished));
  std::vector<std::string> ids;
  ids.reserve(prepared.size());
  for (PreparedEntry& entry : prepared) ids.push_back(std::move(entry.id));
  return ids;
}

}  // namespace vorin

#include "core/codex/codex_entry_operations.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_entry_writer.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/codex/entry_from_name.hpp"
#include "core/codex/entry_key_edit.hpp"
#include "core/documents/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/project/locked_operation.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/touched_rescan.hpp"
#include "core/templates/builtin_templates.hpp"
#include "core/templates/template_fill.hpp"
#include "core/templates/template_operations.hpp"
#include "core/templates/template_read.hpp"
#include "core/templates/templates_folder.hpp"
#include "core/text/nonblank_title.hpp"
#include "core/yaml_edit/yaml_entry_text.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The threads new entries are read back on before they are written.
constexpr std::size_t kEntryReadThreads = 4;

// What the templates folder needs once the entry is made.
enum class TemplatesUpkeep { None, WriteBuiltins, WriteBuiltinLore };

struct TemplateChoice {
  std::optional<ProjectTemplate> chosen;
  TemplatesUpkeep upkeep = TemplatesUpkeep::None;
};

TemplateFor template_for_kind(CodexKind kind) {
  return static_cast<TemplateFor>(static_cast<int>(kind) + 1);
}

bool is_for_kind(const ProjectTemplate& t, const CodexKindRef& kind) {
  if (kind.kind != CodexKind::Custom) return t.for_ == template_for_kind(kind.kind);
  return t.for_ == TemplateFor::Custom && t.custom_kind == kind.custom_id;
}

Result<TemplateChoice> choose_template(ProjectState& state, const CodexKindRef& kind,
                                       const std::optional<std::string>& ref) {
  const bool folder = TRY(templates_folder_entry(state.files));
  const bool builtin = kind.kind != CodexKind::Custom;
  TemplateChoice choice;
  if (builtin && !folder) choice.upkeep = TemplatesUpkeep::WriteBuiltins;
  if (ref) {
    if (ref->empty()) return choice;
    ProjectTemplate found = TRY(template_by_id(state.files, state.config.lang, *ref));
    if (!is_for_kind(found, kind)) {
      if (builtin) return AppError::invalid(*ref + " is not a " + std::string(codex_kind_word(kind.kind)) + " template");
      return AppError::invalid(*ref + " is not a template for the " + kind.custom_id + " kind");
    }
    choice.chosen = std::move(found);
    return choice;
  }
  if (builtin && !folder) {
    choice.chosen = builtin_template(state.config.lang, kind.kind);
    return choice;
  }
  if (!folder) return choice;
  if (kind.kind == CodexKind::Lore) {
    const std::vector<ProjectTemplate> listed = TRY(read_templates(state.files, state.config.lang));
    if (std::none_of(listed.begin(), listed.end(), [&](const ProjectTemplate& t) { return is_for_kind(t, kind); })) {
      choice.chosen = builtin_template(state.config.lang, CodexKind::Lore);
      choice.upkeep = TemplatesUpkeep::WriteBuiltinLore;
      return choice;
    }
  }
  const std::string own = std::string(kTemplatesFolder) + "/" + kind_label(kind) + ".md";
  auto read = read_template_entry(state.files, own);
  if (read.ok() && read.value() && is_for_kind(*read.value(), kind)) choice.chosen = std::move(*read.value());
  return choice;
}

Status keep_templates_folder(ProjectState& state, TemplatesUpkeep upkeep) {
  if (upkeep == TemplatesUpkeep::WriteBuiltins) return ensure_templates_folder(state.files, state.config.lang);
  if (upkeep == TemplatesUpkeep::WriteBuiltinLore) {
    const std::vector<std::string> names = TRY(project_files_taken_names(state.files, kTemplatesFolder));
    const std::string path = std::string(kTemplatesFolder) + "/" + free_file_name("lore", ".md", names);
    return project_files_write_recorded(state.files, path, builtin_template_text(state.config.lang, CodexKind::Lore));
  }
  return {};
}

const PlainValue* kept_value(const DocMeta& meta, std::string_view key) {
  auto it = meta.kept.find(std::string(key));
  return it == meta.kept.end() ? nullptr : &it->second;
}

std::string entry_line(std::string_view key, const PlainValue& value) {
  std::string text = yaml_entry_text(key, value);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The value of a template's front matter key as it would be written back.
std::optional<PlainValue> template_key_value(const DocMeta& meta, std::string_view key) {
  if (key == "label" && meta.label) return PlainValue(*meta.label);
  if (key == "status" && meta.status) return PlainValue(*meta.status);
  if (key == "synopsis" && meta.synopsis) return PlainValue(*meta.synopsis);
  if (key == "keywords" && !meta.keywords.empty()) return PlainValue(meta.keywords);
  if (key == "target" && meta.target) return PlainValue(*meta.target);
  if (const PlainValue* value = kept_value(meta, key)) return *value;
  return std::nullopt;
}

constexpr std::string_view kNotCopiedFromTemplate[] = {
    "id",       "title",          "template_for", "trashed_from", "kind", "aliases", "summary",
    "tint",     "portrait",       "portrait_focus", "link",       "name", "family",  "meta"};

std::string new_entry_yaml(const std::string& id, const std::string& title, const CodexKindRef& kind,
                           const std::vector<Alias>& aliases, const ProjectTemplate* from,
                           const std::optional<GeneratedName>& name, const std::vector<FamilyLink>& family) {
  std::vector<std::string> lines;
  lines.push_back(entry_line("id", id));
  lines.push_back(entry_line("title", title));
  lines.push_back("kind: " + std::string(codex_kind_word(kind.kind)));
  if (auto line = render_alias_list(aliases)) lines.push_back(*line);
  const DocMeta empty;
  const DocMeta& fm = from ? from->front_matter : empty;
  for (std::string_view key : {"summary", "tint", "portrait"}) {
    const PlainValue* value = kept_value(fm, key);
    if (value != nullptr && !value->is_null()) lines.push_back(entry_line(key, *value));
  }
  if (auto focus = read_portrait_focus(kept_value(fm, "portrait_focus"))) lines.push_back(format_focus_pair(*focus));
  if (const PlainValue* link = kept_value(fm, "link"); link != nullptr && link->is_boolean() && !link->get<bool>())
    lines.push_back("link: false");
  if (name) {
    lines.push_back(render_entry_name(entry_name_of(*name)));
  } else if (const PlainValue* stored = kept_value(fm, "name")) {
    lines.push_back(entry_line("name", *stored));
  }
  if (auto line = render_family_links(family)) lines.push_back(*line);
  std::string yaml;
  for (const std::string& line : lines) yaml += line + "\n";
  yaml += render_meta_block(fm.meta);
  if (from) {
    for (const std::string& key : from->keys) {
      if (std::find(std::begin(kNotCopiedFromTemplate), std::end(kNotCopiedFromTemplate), key) !=
          std::end(kNotCopiedFromTemplate))
        continue;
      if (auto value = template_key_value(fm, key)) yaml += yaml_entry_text(key, *value);
    }
  }
  return yaml;
}

std::string_view ink_word(Ink ink) { return kInkNames[static_cast<std::size_t>(ink)]; }

PlainValue focus_value(std::pair<float, float> focus) {
  return PlainValue::array({static_cast<double>(focus.first), static_cast<double>(focus.second)});
}

float hundredths(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  return static_cast<float>(std::round(static_cast<double>(clamped) * 100.0) / 100.0);
}

// The values an entry has after the patch.
struct EntryValues {
  std::vector<Alias> aliases;
  std::optional<std::string> summary;
  std::optional<Ink> tint;
  std::optional<std::string> portrait;
  std::optional<std::pair<float, float>> focus;
  bool link = true;
  bool operator==(const EntryValues&) const = default;
};

EntryValues values_of(const CodexEntry& entry) {
  return {entry.aliases, entry.summary, entry.tint, entry.portrait, entry.portrait_focus, entry.link};
}

Result<EntryValues> patched_values(const CodexEntry& current, const CodexPatch& patch) {
  EntryValues next = values_of(current);
  if (patch.aliases) next.aliases = TRY(check_alias_list(*patch.aliases));
  if (patch.summary) {
    next.summary.reset();
    if (*patch.summary) {
      std::string words = join_words(**patch.summary);
      if (!words.empty()) next.summary = std::move(words);
    }
  }
  if (patch.portrait) {
    next.portrait.reset();
    if (*patch.portrait && !trim_white_space(**patch.portrait).empty()) {
      const PlainValue given(**patch.portrait);
      next.portrait = read_portrait_ref(&given);
      if (!next.portrait) return AppError::invalid("portrait must be an image inside _assets/");
    }
  }
  if (!patch.portrait_focus) {
    if (!next.portrait) next.focus.reset();
  } else if (!*patch.portrait_focus) {
    next.focus.reset();
  } else {
    const auto [x, y] = **patch.portrait_focus;
    if (!std::isfinite(x) || !std::isfinite(y)) return AppError::invalid("portrait_focus must be finite coordinates");
    next.focus = std::pair(hundredths(x), hundredths(y));
    if (!next.portrait) next.focus.reset();
  }
  if (patch.tint) next.tint = *patch.tint;
  if (patch.link) next.link = *patch.link;
  return next;
}

std::vector<EntryKeyEdit> entry_edits(const EntryValues& old, const EntryValues& next, bool kind_changed,
                                      CodexKind kind) {
  std::vector<EntryKeyEdit> edits;
  if (next.aliases != old.aliases) edits.push_back({"aliases", render_alias_list(next.aliases)});
  if (next.summary != old.summary)
    edits.push_back({"summary", next.summary ? std::optional(entry_line("summary", *next.summary)) : std::nullopt});
  if (next.tint != old.tint)
    edits.push_back({"tint", next.tint ? std::optional("tint: " + std::string(ink_word(*next.tint))) : std::nullopt});
  if (next.portrait != old.portrait)
    edits.push_back(
        {"portrait", next.portrait ? std::optional(entry_line("portrait", *next.portrait)) : std::nullopt});
  if (next.focus != old.focus)
    edits.push_back({"portrait_focus", next.focus ? std::optional(format_focus_pair(*next.focus)) : std::nullopt});
  if (next.link != old.link)
    edits.push_back({"link", next.link ? std::nullopt : std::optional<std::string>("link: false")});
  if (kind_changed) edits.push_back({"kind", "kind: " + std::string(codex_kind_word(kind))});
  return edits;
}

// Everything of the front matter that the patch does not touch.
DocMeta untouched_part(DocMeta meta) {
  for (std::string_view key : {"aliases", "summary", "tint", "portrait", "portrait_focus", "kind", "link"})
    meta.kept.erase(std::string(key));
  return meta;
}

// Whether the edited text holds exactly what was meant.
bool edited_as_meant(std::string_view text, const DocMeta& before, std::string_view id, std::string_view path,
                     const CodexKindRef& old_kind, const EntryValues& next, bool kind_changed, CodexKind kind) {
  auto parsed = read_document(text);
  if (!parsed.ok()) return false;
  std::vector<std::string> warnings;
  const CodexEntry again = read_codex_front_matter(id, path, old_kind, "", parsed.value().meta, warnings);
  if (values_of(again) != next) return false;
  if (kind_changed) {
    const PlainValue* word = kept_value(parsed.value().meta, "kind");
    if (word == nullptr || !word->is_string() || word->get<std::string>() != codex_kind_word(kind)) return false;
  }
  return untouched_part(parsed.value().meta) == untouched_part(before);
}

void set_front_matter_key(DocMeta& meta, std::string_view key, const std::optional<PlainValue>& value) {
  if (value) {
    meta.kept[std::string(key)] = *value;
  } else {
    meta.kept.erase(std::string(key));
  }
}

// The last component of an entry's path without ".md".
std::string entry_file_stem(std::string_view path) {
  std::string stem(path.substr(path.rfind('/') + 1));
  if (stem.ends_with(".md")) stem.resize(stem.size() - 3);
  return stem;
}

// The path of a new file of the stem in the folder: the first free name there.
Result<std::string> free_path_in(ProjectState& state, const std::string& folder, const std::string& stem) {
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, folder));
  return folder + "/" + free_file_name(stem, ".md", names);
}

// The same in the kind's folder, the folder made when missing.
Result<std::string> free_entry_path(ProjectState& state, const CodexKindRef& kind, const std::string& stem) {
  const std::string folder = codex_kind_folder(kind);
  TRY(ensure_folder(state.files, folder));
  return free_path_in(state, folder, stem);
}

// The entry joins the end of its kind folder node's children, when the store has that node.
void append_to_kind_folder(NodeStore& store, const std::string& tag, std::string_view id) {
  if (auto parent = store_find_node(store, tag); parent.ok()) {
    std::vector<std::string> children = parent.value()->children;
    children.push_back(std::string(id));
    store_set_children(store, tag, children);
  }
}

std::string whole_block_text(DocMeta meta, std::string_view body, std::string_view path, const EntryValues& next,
                             CodexKind kind) {
  set_front_matter_key(meta, "aliases",
                       next.aliases.empty() ? std::nullopt : std::optional(PlainValue(alias_list_json(next.aliases))));
  set_front_matter_key(meta, "summary", next.summary ? std::optional<PlainValue>(*next.summary) : std::nullopt);
  set_front_matter_key(meta, "tint",
                       next.tint ? std::optional<PlainValue>(std::string(ink_word(*next.tint))) : std::nullopt);
  set_front_matter_key(meta, "portrait", next.portrait ? std::optional<PlainValue>(*next.portrait) : std::nullopt);
  set_front_matter_key(meta, "portrait_focus", next.focus ? std::optional(focus_value(*next.focus)) : std::nullopt);
  set_front_matter_key(meta, "kind", PlainValue(std::string(codex_kind_word(kind))));
  set_front_matter_key(meta, "link", next.link ? std::nullopt : std::optional<PlainValue>(false));
  return render_codex_entry(meta, kind, entry_file_stem(path)) + std::string(body);
}

Status move_entry(ProjectState& state, std::string_view id, const std::string& path, const CodexKindRef& kind,
                  bool rescan) {
  const std::string new_path = TRY(free_entry_path(state, kind, entry_file_stem(path)));
  TRY(project_files_rename(state.files, path, new_path));
  const std::string tag = codex_kind_tag(kind);
  store_move_subtree_paths(state.store, id, new_path, false);
  store_set_parent(state.store, id, tag);
  append_to_kind_folder(state.store, tag, id);
  codex_note_changed_doc(codex_index_of(state), id);
  if (rescan) (void)project_rescan(state);
  return {};
}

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
    for (Alias& alias : read_alias_list(kept_value(choice.chosen->front_matter, "aliases"), warnings)) {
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

// The answer of a command that made an entry: its id and the entry list after
// the refresh, which queues no list of its own.
CodexCreated codex_created(ProjectState& state, std::string id) {
  refresh_codex_index(state, false);
  return CodexCreated{std::move(id), codex_list_locked(state)};
}

}  // namespace

Result<std::vector<Alias>> check_alias_list(const std::vector<Alias>& aliases) {
  std::vector<Alias> checked;
  for (const Alias& alias : aliases) {
    const std::string text(trim_white_space(alias.text));
    if (text.empty()) return AppError::invalid("an alias is blank");
    checked.push_back(Alias{text, alias.case_, alias.disabled});
  }
  return checked;
}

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

Result<CodexEntry> codex_apply_patch(ProjectState& state, std::string_view id, const CodexPatch& patch,
                                     bool rescan, bool emit) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::optional<CodexKindRef> old_kind = codex_kind_of_path(node->path);
  if (!old_kind || node->in_trash || node->doc() == nullptr)
    return AppError::invalid(std::string(id) + " is not a Codex entry");
  const std::string path = node->path;
  if (patch.aliases) TRY(check_alias_list(*patch.aliases));
  CodexKindRef new_kind = *old_kind;
  if (patch.kind) {
    const auto kinds = TRY(project_codex_kind_list(state.config, state.files));
    new_kind = TRY(resolve_codex_kind(kinds, *patch.kind, patch.custom_kind));
  } else if (patch.custom_kind) {
    return AppError::invalid("kind_unknown: `custom_kind` without `kind`");
  }

  const std::string text = TRY(project_files_read(state.files, path));
  auto parsed = read_document(text);
  if (!parsed.ok()) return project_error_with_path(state.files, path, parsed.error().text());
  if (!parsed.value().split.has_front_matter) return AppError::invalid(std::string(id) + " is not a Codex entry");
  std::vector<std::string> warnings;
  const CodexEntry current =
      read_codex_front_matter(id, path, *old_kind, node_display_title(*node), parsed.value().meta, warnings);
  const EntryValues next = TRY(patched_values(current, patch));
  const bool kind_changed = new_kind.kind != old_kind->kind;
  const std::vector<EntryKeyEdit> edits = entry_edits(values_of(current), next, kind_changed, new_kind.kind);

  if (!edits.empty()) {
    std::optional<std::string> edited = edit_entry_keys_in_place(text, edits);
    if (!edited || !edited_as_meant(*edited, parsed.value().meta, id, path, *old_kind, next, kind_changed,
                                    new_kind.kind)) {
      log_line(project_files_display_path(path) + ": frontmatter re-serialised");
      edited = whole_block_text(parsed.value().meta, parsed.value().split.body, path, next, new_kind.kind);
    }
    if (*edited != text) TRY(project_files_write_recorded(state.files, path, *edited));
  }
  if (new_kind == *old_kind) {
    TRY(node_reload(state, id));
  } else {
    TRY(move_entry(state, id, path, new_kind, rescan));
  }
  refresh_codex_index(state, emit);
  return find_codex_entry(state, id);
}

Result<CodexCreated> codex_create(OpenProject& project, CodexKind kind, const std::optional<std::string>& custom_kind,
                                  std::string_view title, const std::vector<Alias>& aliases,
                                  const std::optional<std::string>& template_ref) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<CodexCreated> {
    const auto kinds = TRY(project_codex_kind_list(state.config, state.files));
    NewCodexEntry request;
    request.kind = TRY(resolve_codex_kind(kinds, kind, custom_kind));
    request.title = std::string(title);
    request.aliases = aliases;
    request.template_ref = template_ref;
    return codex_created(state, std::move(TRY(create_codex_entries(state, {request})).front()));
  });
}

Result<CodexCreated> codex_from_name(OpenProject& project, const GeneratedName& name) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<CodexCreated> {
    NewCodexEntry request;
    request.kind = CodexKindRef::builtin(CodexKind::Character);
    request.title = TRY(nonblank_title(name.display));
    request.aliases = aliases_from_name(name, request.title);
    request.name = name;
    return codex_created(state, std::move(TRY(create_codex_entries(state, {request})).front()));
  });
}

Result<CodexEntry> codex_set(OpenProject& project, std::string_view id, const CodexPatch& patch) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered,
                              [&](ProjectState& state) { return codex_apply_patch(state, id, patch, true, false); });
}

}  // namespace vorin

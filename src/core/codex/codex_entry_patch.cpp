/*
 * Works out what a patch makes of an entry's values and of its file's text; writing the file is
 * left to the caller. patched_values lays the patch over the current values, and
 * patched_entry_text turns the differences between old and next values into key edits. Those are
 * tried in place first, and the result is parsed again to prove that it holds the next values and
 * leaves the other keys alone. If that fails, the whole front matter block is rendered from the
 * parsed metadata and the old body is put after it.
 */
#include "core/codex/codex_entry_patch.hpp"

#include <algorithm>
#include <cmath>

#include "base/log_line.hpp"
#include "core/codex/codex_entry_lines.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_entry_paths.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_entry_writer.hpp"
#include "core/codex/entry_key_edit.hpp"
#include "core/files/project_files.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The enum's value is the index, so kInkNames must keep the order of Ink.
std::string_view ink_word(Ink ink) { return kInkNames[static_cast<std::size_t>(ink)]; }

PlainValue focus_value(std::pair<float, float> focus) {
  return PlainValue::array({static_cast<double>(focus.first), static_cast<double>(focus.second)});
}

// Brings 1.7 down to 1, and turns 0.456 into 45.6, then 46, then 0.46. NaN would pass through the
// clamp, so patched_values refuses values that aren't finite before calling this.
float hundredths(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  return static_cast<float>(std::round(static_cast<double>(clamped) * 100.0) / 100.0);
}

// Gives one edit for each value that differs; an edit without text takes the key out.
std::vector<EntryKeyEdit> entry_edits(const EntryValues& old, const EntryValues& next, bool kind_changed,
                                      CodexKind kind) {
  std::vector<EntryKeyEdit> edits;
  if (next.aliases != old.aliases) edits.push_back({"aliases", render_alias_list(next.aliases)});
  if (next.summary != old.summary)
    edits.push_back({"summary", next.summary ? std::optional(entry_key_line("summary", *next.summary)) : std::nullopt});
  if (next.tint != old.tint)
    edits.push_back({"tint", next.tint ? std::optional("tint: " + std::string(ink_word(*next.tint))) : std::nullopt});
  if (next.portrait != old.portrait)
    edits.push_back(
        {"portrait", next.portrait ? std::optional(entry_key_line("portrait", *next.portrait)) : std::nullopt});
  if (next.focus != old.focus)
    edits.push_back({"portrait_focus", next.focus ? std::optional(format_focus_pair(*next.focus)) : std::nullopt});
  // True is the default and has no line: turning the link on removes the key, and only false is
  // written.
  if (next.link != old.link)
    edits.push_back({"link", next.link ? std::nullopt : std::optional<std::string>("link: false")});
  if (kind_changed) edits.push_back({"kind", "kind: " + std::string(codex_kind_word(kind))});
  return edits;
}

// Everything of the front matter that the patch does not touch.
DocMeta untouched_part(DocMeta meta) {
  // These are the keys that entry_edits can change. A key edited there but absent here would make
  // the comparison in edited_as_meant fail, and each change of it would rewrite the whole block.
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
  // The old kind and an empty title will do here, since neither is part of EntryValues, which is
  // all that is compared next.
  const CodexEntry again = read_codex_front_matter(id, path, old_kind, "", parsed.value().meta, warnings);
  if (values_of(again) != next) return false;
  // EntryValues doesn't hold the kind, so its word is checked on its own.
  if (kind_changed) {
    const PlainValue* word = kept_key_value(parsed.value().meta, "kind");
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

// Works on its own copy of the metadata: the keys set here are replaced or erased, and the others
// stay in it and are rendered again.
std::string whole_block_text(DocMeta meta, std::string_view body, std::string_view path, const EntryValues& next,
                             CodexKind kind) {
  set_front_matter_key(meta, "aliases",
                       next.aliases.empty() ? std::nullopt : std::optional(PlainValue(alias_list_json(next.aliases))));
  set_front_matter_key(meta, "summary", next.summary ? std::optional<PlainValue>(*next.summary) : std::nullopt);
  set_front_matter_key(meta, "tint",
                       next.tint ? std::optional<PlainValue>(std::string(ink_word(*next.tint))) : std::nullopt);
  set_front_matter_key(meta, "portrait", next.portrait ? std::optional<PlainValue>(*next.portrait) : std::nullopt);
  set_front_matter_key(meta, "portrait_focus", next.focus ? std::optional(focus_value(*next.focus)) : std::nullopt);
  // Written even when the kind is the same, where entry_edits would leave the line alone.
  set_front_matter_key(meta, "kind", PlainValue(std::string(codex_kind_word(kind))));
  set_front_matter_key(meta, "link", next.link ? std::nullopt : std::optional<PlainValue>(false));
  return render_codex_entry(meta, kind, entry_file_stem(path)) + std::string(body);
}

}  // namespace

// The values are matched to the fields of EntryValues by position, so the order here must follow
// that struct.
EntryValues values_of(const CodexEntry& entry) {
  return {entry.aliases, entry.summary, entry.tint, entry.portrait, entry.portrait_focus, entry.link};
}

// For the summary, portrait and focus, an absent outer optional leaves the value alone, while a
// present one with nothing inside clears it.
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
      // Goes through the reader for portrait references, so a value it doesn't accept is refused
      // here and never reaches the file.
      next.portrait = read_portrait_ref(&given);
      if (!next.portrait) return AppError::invalid("portrait must be an image inside _assets/");
    }
  }
  // Must come after the portrait step, because a focus is kept only while `next` has a portrait:
  // clearing the portrait drops the focus too, even one given in the same patch.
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

std::optional<std::string> patched_entry_text(std::string_view text, const ParsedDocument& parsed,
                                              std::string_view id, std::string_view path,
                                              const CodexKindRef& old_kind, const EntryValues& current,
                                              const EntryValues& next, CodexKind new_kind) {
  // Only the kind itself is compared, not the custom id: going from one custom kind to another
  // leaves the `kind` word as it is, and the move to the other folder carries the change.
  const bool kind_changed = new_kind != old_kind.kind;
  const std::vector<EntryKeyEdit> edits = entry_edits(current, next, kind_changed, new_kind);
  if (edits.empty()) return std::nullopt;
  std::optional<std::string> edited = edit_entry_keys_in_place(text, edits);
  // The whole block is the way out both when the keys can't be edited in place and when the edited
  // text reads back differently from what was meant.
  if (!edited || !edited_as_meant(*edited, parsed.meta, id, path, old_kind, next, kind_changed, new_kind)) {
    log_line(project_files_display_path(path) + ": frontmatter re-serialised");
    edited = whole_block_text(parsed.meta, parsed.split.body, path, next, new_kind);
  }
  return edited;
}

}  // namespace vorin

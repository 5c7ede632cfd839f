#include "core/search/replace_operations.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/freed_memory.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/project/open_project.hpp"
#include "core/history/version_making.hpp"
#include "core/values/content_hash.hpp"

namespace vorin {
namespace {

struct HitKey {
  std::string_view doc;
  TextScope field;
  std::uint32_t start;
  std::uint32_t end;
  bool operator==(const HitKey&) const = default;
};

struct HitKeyHash {
  std::size_t operator()(const HitKey& key) const {
    std::size_t h = std::hash<std::string_view>{}(key.doc);
    h = h * 31 + static_cast<std::size_t>(key.field);
    h = h * 1000003 + key.start;
    return h * 1000003 + key.end;
  }
};

// The hits of one document, split by field, in field order.
std::vector<std::pair<TextScope, std::vector<SearchHit>>> hits_by_field(std::vector<SearchHit> hits) {
  std::vector<std::pair<TextScope, std::vector<SearchHit>>> fields;
  for (SearchHit& hit : hits) {
    if (fields.empty() || fields.back().first != hit.field) fields.emplace_back(hit.field, std::vector<SearchHit>{});
    fields.back().second.push_back(std::move(hit));
  }
  return fields;
}

// Brings the store's record of a document to its file after another program
// changed it; a file removed meanwhile is left to the next rescan.
Status follow_outside_change(ProjectState& state, const std::string& id) {
  auto reloaded = node_reload(state, id);
  if (!reloaded.ok() && reloaded.error().kind() != ErrorKind::NotFound) return reloaded;
  return {};
}

// What writing one document's hits did: its body's change, if its file was
// rewritten, and the hits left unapplied because another program changed the
// file after they were found.
struct DocHitsWrite {
  std::optional<DocChange> change;
  std::uint32_t changed_outside = 0;
};

// Writes the replaced fields of one document, each only while its file still
// holds the body and the title and synopsis the hits were found in; from the
// first field found changed by another program on, that program's file is kept
// and the document's remaining hits are counted as not applied.
Result<DocHitsWrite> write_doc_hits(ProjectState& state, DocFieldHits doc) {
  const StoredNode* node = TRY(store_find_node(state.store, doc.id));
  TRY(require_document(*node));
  const std::string base_hash = node->doc()->hash;
  DocMeta seen = node->doc()->meta;
  DocHitsWrite out;
  bool outside = false;
  for (const auto& [field, hits] : hits_by_field(std::move(doc.hits))) {
    if (!outside) {
      const std::string before = doc_field_text(state, doc.id, field).value_or(std::string());
      // Measured before it is made: many hits of a long replacement would not fit in memory.
      TRY(check_document_size(doc.id, replaced_size(before, hits)));
      std::string text = apply_replacements(before, hits);
      if (field == TextScope::Body) {
        BodyWrite body = TRY(write_doc_body(state, doc.id, text, base_hash));
        outside = body.changed_outside;
        out.change = std::move(body.change);
      } else {
        const bool title = field == TextScope::Title;  // a binding no lambda may name under clang 14
        const auto change = [&](DocMeta& meta) {
          if (title) {
            meta.title = text;
          } else {
            meta.synopsis = text;
          }
        };
        const auto holds = [&](const ParsedDocument& file) {
          return content_hash(file.split.body) == base_hash && file.meta.title == seen.title &&
                 file.meta.synopsis == seen.synopsis;
        };
        outside = !TRY(rewrite_doc_meta_if(state, doc.id, holds, change));
        if (outside) {
          TRY(follow_outside_change(state, doc.id));
        } else {
          change(seen);
          TRY(node_reload(state, doc.id));
        }
      }
    }
    if (outside) out.changed_outside += static_cast<std::uint32_t>(hits.size());
  }
  return out;
}

bool body_hits_only(const DocFieldHits& doc) {
  return std::all_of(doc.hits.begin(), doc.hits.end(), [](const SearchHit& hit) { return hit.field == TextScope::Body; });
}

// write_doc_hits of every document, in their order; the bodies of documents hit
// only there are written together (write_doc_bodies).
Result<std::vector<DocHitsWrite>> write_all_doc_hits(ProjectState& state, std::vector<DocFieldHits> docs) {
  std::vector<DocHitsWrite> out(docs.size());
  std::vector<BodyEdit> edits;
  std::vector<std::size_t> edited;  // the document of each edit
  for (std::size_t i = 0; i < docs.size(); ++i) {
    if (!body_hits_only(docs[i])) continue;
    const StoredNode* node = TRY(store_find_node(state.store, docs[i].id));
    TRY(require_document(*node));
    const std::string base_hash = node->doc()->hash;
    const std::string before = doc_field_text(state, docs[i].id, TextScope::Body).value_or(std::string());
    // Measured before it is made: many hits of a long replacement would not fit in memory.
    TRY(check_document_size(docs[i].id, replaced_size(before, docs[i].hits)));
    edits.push_back(BodyEdit{docs[i].id, apply_replacements(before, docs[i].hits), base_hash});
    edited.push_back(i);
  }
  std::vector<BodyWrite> bodies = TRY(write_doc_bodies(state, edits));
  for (std::size_t k = 0; k < edited.size(); ++k) {
    DocHitsWrite& doc = out[edited[k]];
    doc.change = std::move(bodies[k].change);
    if (bodies[k].changed_outside) doc.changed_outside = static_cast<std::uint32_t>(docs[edited[k]].hits.size());
  }
  for (std::size_t i = 0; i < docs.size(); ++i) {
    if (!body_hits_only(docs[i])) out[i] = TRY(write_doc_hits(state, std::move(docs[i])));
  }
  return out;
}

std::string replace_title(const SearchQuery& query, const std::string& replacement) {
  return query.text + " \u2192 " + replacement;
}

BinderTree binder_tree_now(HistoryContext& context) {
  ProjectGuard state = history_project_lock(context);
  return store_binder_tree(state->store);
}

// Runs the apply with the history lock held, then refreshes the codex after
// it is released, whatever the outcome.
template <class Op>
auto with_history_then_codex(OpenProject& project, Op&& op) {
  auto outcome = [&] {
    HistoryGuard history(*project.history);
    return std::forward<Op>(op)(*project.history);
  }();
  refresh_codex_after_edit(project);
  return outcome;
}

}  // namespace

std::string apply_replacements(std::string_view text, std::span<const SearchHit> hits) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (const SearchHit& hit : hits) {
    if (hit.byte_start < pos || hit.byte_end > text.size() || hit.byte_end < hit.byte_start) continue;
    out.append(text.substr(pos, hit.byte_start - pos));
    if (hit.replacement) out.append(*hit.replacement);
    pos = hit.byte_end;
  }
  out.append(text.substr(pos));
  return out;
}

std::uint64_t replaced_size(std::string_view text, std::span<const SearchHit> hits) {
  std::uint64_t size = 0;
  std::size_t pos = 0;
  for (const SearchHit& hit : hits) {
    if (hit.byte_start < pos || hit.byte_end > text.size() || hit.byte_end < hit.byte_start) continue;
    size += hit.byte_start - pos;
    if (hit.replacement) size += hit.replacement->size();
    pos = hit.byte_end;
  }
  return size + (text.size() - pos);
}

Result<ReplaceHits> replace_collect_hits(ProjectState& state, const SearchQuery& query, const std::string& replacement,
                                         const std::optional<std::vector<HitRef>>& refs) {
  const std::vector<std::string> ids = TRY(search_scope_docs(state, query));
  for (const std::string& id : ids) TRY(node_reload(state, id));
  SearchResults found = TRY(search_project(state, query, replacement, std::nullopt));
  std::unordered_set<HitKey, HitKeyHash> wanted;
  if (refs) {
    for (const HitRef& ref : *refs) wanted.insert(HitKey{ref.doc, ref.field, ref.start, ref.end});
  }
  ReplaceHits out;
  for (SearchDoc& doc : found.docs) {
    if (refs) {
      std::erase_if(doc.hits, [&](const SearchHit& hit) {
        return !wanted.contains(HitKey{doc.id, hit.field, hit.start, hit.end});
      });
    }
    if (doc.hits.empty()) continue;
    out.count += static_cast<std::uint32_t>(doc.hits.size());
    out.docs.push_back(DocFieldHits{std::move(doc.id), std::move(doc.hits)});
  }
  if (refs && refs->size() > out.count) out.skipped = static_cast<std::uint32_t>(refs->size() - out.count);
  return out;
}

Result<SearchResults> search(OpenProject& project, const SearchQuery& query) {
  ProjectGuard state = project_lock(project);
  return search_project(*state, query, std::nullopt, kSearchHitLimit);
}

Result<SearchResults> replace_preview(OpenProject& project, const SearchQuery& query, const std::string& replacement) {
  ProjectGuard state = project_lock(project);
  return search_project(*state, query, replacement, kSearchHitLimit);
}

Result<ReplaceResult> replace_apply(OpenProject& project, const SearchQuery& query, const std::string& replacement,
                                    const std::optional<std::vector<HitRef>>& hits) {
  auto applied = with_history_then_codex(project, [&](HistoryContext& context) -> Result<ReplaceResult> {
    ReplaceResult result;
    {
      ProjectGuard state = history_project_lock(context);
      const ReplaceHits first = TRY(replace_collect_hits(*state, query, replacement, hits));
      if (first.docs.empty()) {
        result.skipped = first.skipped;
        result.tree = store_binder_tree(state->store);
        return result;
      }
    }
    result.checkpoint = TRY(checkpoint_if_ready(context, CheckpointReason::BeforeReplace));
    {
      ProjectGuard state = history_project_lock(context);
      ReplaceHits current = TRY(replace_collect_hits(*state, query, replacement, hits));
      result.replaced = current.count;
      result.skipped = current.skipped;
      std::vector<DocHitsWrite> written = TRY(write_all_doc_hits(*state, std::move(current.docs)));
      for (DocHitsWrite& doc : written) {
        if (doc.change) result.changed.push_back(std::move(*doc.change));
        result.replaced -= doc.changed_outside;
        result.skipped += doc.changed_outside;
      }
    }
    result.version = TRY(make_version_if_ready(context, VersionKind::Replace, replace_title(query, replacement)));
    result.tree = binder_tree_now(context);
    return result;
  });
  // Every document read, written and stored anew: the peak is the book several times over.
  if (applied.ok() && applied->changed.size() >= kLargeChangeFiles) return_freed_memory();
  return applied;
}

Result<ApplyOutcome> apply_new_bodies(OpenProject& project, std::span<const ApplyItem> items, const ApplyLabel& label) {
  return with_history_then_codex(project, [&](HistoryContext& context) -> Result<ApplyOutcome> {
    ApplyOutcome outcome;
    {
      ProjectGuard state = history_project_lock(context);
      for (const ApplyItem& item : items) TRY(check_body_base_hash(*state, item.id, item.base_hash));
    }
    if (!items.empty() && label.origin) {
      outcome.checkpoint = TRY(checkpoint_if_ready(context, CheckpointReason::BeforeApply));
    }
    {
      ProjectGuard state = history_project_lock(context);
      for (const ApplyItem& item : items) TRY(check_body_base_hash(*state, item.id, item.base_hash));
      for (const ApplyItem& item : items) {
        BodyWrite body = TRY(write_doc_body(*state, item.id, item.body, item.base_hash));
        // Saved by another program since the check: what it saved stays, as with a stale base hash.
        if (body.changed_outside) return AppError::conflict(item.id);
        if (body.change) outcome.changed.push_back(std::move(*body.change));
      }
    }
    if (label.origin && !outcome.changed.empty()) {
      outcome.version = TRY(record_apply_version_locked(context, label.title, label.origin));
    }
    return outcome;
  });
}

Result<ApplyOneOutcome> apply_new_body(OpenProject& project, std::string_view id, std::string_view base_hash,
                                       std::string_view body, const ApplyLabel& label) {
  const ApplyItem item{std::string(id), std::string(base_hash), std::string(body)};
  ApplyOutcome all = TRY(apply_new_bodies(project, std::span<const ApplyItem>(&item, 1), label));
  ApplyOneOutcome one;
  if (!all.changed.empty()) one.changed = std::move(all.changed.front());
  one.checkpoint = std::move(all.checkpoint);
  one.version = std::move(all.version);
  return one;
}

}  // namespace vorin

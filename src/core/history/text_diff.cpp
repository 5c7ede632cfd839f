#include "core/history/text_diff.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/counts/char_classes.hpp"
#include "core/counts/count_text.hpp"
#include "core/history/diff_tokens.hpp"
#include "core/history/myers_diff.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

// Every distinct token text gets one number, so the edit search compares numbers.
struct InternedTokens {
  std::vector<std::string_view> old_text;
  std::vector<std::string_view> new_text;
  std::vector<std::uint32_t> old_ids;
  std::vector<std::uint32_t> new_ids;
};

InternedTokens intern_tokens(std::string_view old_text, std::string_view new_text, DiffGranularity granularity) {
  InternedTokens tokens{diff_tokens(old_text, granularity), diff_tokens(new_text, granularity), {}, {}};
  std::unordered_map<std::string_view, std::uint32_t> ids;
  const auto number = [&](const std::vector<std::string_view>& from, std::vector<std::uint32_t>& to) {
    to.reserve(from.size());
    for (const std::string_view token : from) {
      to.push_back(ids.try_emplace(token, static_cast<std::uint32_t>(ids.size())).first->second);
    }
  };
  number(tokens.old_text, tokens.old_ids);
  number(tokens.new_text, tokens.new_ids);
  return tokens;
}

bool is_non_equal(const EditEntry& entry) { return entry.kind != EditKind::Equal; }

// Within each stretch of changes, the deletions come before the insertions.
void deletions_first(std::vector<EditEntry>& entries) {
  auto it = entries.begin();
  while (it != entries.end()) {
    auto start = std::find_if(it, entries.end(), is_non_equal);
    auto end = std::find_if_not(start, entries.end(), is_non_equal);
    std::stable_partition(start, end, [](const EditEntry& e) { return e.kind == EditKind::Delete; });
    it = end;
  }
}

// A run of only deletions (or only insertions) followed by an equal token
// that its first token equals moves one token later, as often as it can: of
// two places the same deletion could stand, the later one is shown. A run
// that slides up against the next one merges with it, and the merged run
// slides on when it is still of one kind.
void slide_runs(std::vector<EditEntry>& entries, const InternedTokens& tokens) {
  std::size_t i = 0;
  while (i < entries.size()) {
    if (!is_non_equal(entries[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::size_t end = start;
    while (end < entries.size() && is_non_equal(entries[end])) ++end;
    const EditKind kind = entries[start].kind;
    const bool single_kind =
        std::all_of(entries.begin() + start, entries.begin() + end, [&](const EditEntry& e) { return e.kind == kind; });
    if (single_kind) {
      std::size_t first = start;
      while (end < entries.size() && entries[end].kind == EditKind::Equal) {
        const EditEntry after = entries[end];
        const bool same = kind == EditKind::Delete
                              ? tokens.old_ids[entries[first].old_index] == tokens.old_ids[after.old_index]
                              : tokens.new_ids[entries[first].new_index] == tokens.new_ids[after.new_index];
        if (!same) break;
        // The run's first token becomes the equal one, and the run takes the
        // token that was equal.
        if (kind == EditKind::Delete) {
          entries[end] = {EditKind::Delete, after.old_index, 0};
          entries[first] = {EditKind::Equal, entries[first].old_index, after.new_index};
        } else {
          entries[end] = {EditKind::Insert, 0, after.new_index};
          entries[first] = {EditKind::Equal, after.old_index, entries[first].new_index};
        }
        ++first;
        ++end;
      }
      // A run that slid up against the next change is one run with it now:
      // that run is looked at as a whole.
      if (first != start && end < entries.size() && is_non_equal(entries[end])) {
        i = first;
        continue;
      }
    }
    i = end;
  }
}

bool is_white_space_only(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c;
    const std::size_t len = decode_utf8(text, pos, c);
    if (len == 0 || !is_count_white_space(c)) return false;
    pos += len;
  }
  return true;
}

// White space that stands alone between two changes becomes part of them,
// so "big cat" to "small dog" reads as one change rather than two.
std::vector<EditEntry> bridge_white_space(const std::vector<EditEntry>& entries, const InternedTokens& tokens) {
  std::vector<EditEntry> out;
  out.reserve(entries.size());
  std::size_t i = 0;
  while (i < entries.size()) {
    if (is_non_equal(entries[i])) {
      out.push_back(entries[i++]);
      continue;
    }
    const std::size_t start = i;
    while (i < entries.size() && !is_non_equal(entries[i])) ++i;
    const bool inner = start > 0 && i < entries.size();
    const bool blank = inner && std::all_of(entries.begin() + start, entries.begin() + i, [&](const EditEntry& e) {
                         return is_white_space_only(tokens.old_text[e.old_index]);
                       });
    for (std::size_t k = start; k < i; ++k) {
      if (blank) {
        out.push_back({EditKind::Delete, entries[k].old_index, 0});
        out.push_back({EditKind::Insert, 0, entries[k].new_index});
      } else {
        out.push_back(entries[k]);
      }
    }
  }
  return out;
}

std::vector<DiffOp> build_ops(const std::vector<EditEntry>& entries, const InternedTokens& tokens) {
  std::vector<DiffOp> ops;
  std::size_t i = 0;
  while (i < entries.size()) {
    if (!is_non_equal(entries[i])) {
      if (ops.empty() || ops.back().kind != DiffOpKind::Equal) ops.push_back({DiffOpKind::Equal, {}});
      ops.back().text += tokens.old_text[entries[i].old_index];
      ++i;
      continue;
    }
    std::string deleted;
    std::string inserted;
    for (; i < entries.size() && is_non_equal(entries[i]); ++i) {
      if (entries[i].kind == EditKind::Delete) {
        deleted += tokens.old_text[entries[i].old_index];
      } else {
        inserted += tokens.new_text[entries[i].new_index];
      }
    }
    if (!deleted.empty()) ops.push_back({DiffOpKind::Delete, std::move(deleted)});
    if (!inserted.empty()) ops.push_back({DiffOpKind::Insert, std::move(inserted)});
  }
  return ops;
}

void add_counts(Counts& sum, const Counts& more) {
  sum.words += more.words;
  sum.chars += more.chars;
}

}  // namespace

std::vector<DiffOp> diff_texts(std::string_view old_text, std::string_view new_text, DiffGranularity granularity) {
  const InternedTokens tokens = intern_tokens(old_text, new_text, granularity);
  std::vector<EditEntry> entries = myers_edit_script(tokens.old_ids, tokens.new_ids);
  deletions_first(entries);
  slide_runs(entries, tokens);
  return build_ops(bridge_white_space(entries, tokens), tokens);
}

Diff diff_for_history(std::string_view old_text, std::string_view new_text, DiffGranularity granularity) {
  Diff diff{diff_texts(old_text, new_text, granularity), {}, {}};
  for (const DiffOp& op : diff.ops) {
    if (op.kind == DiffOpKind::Insert) add_counts(diff.inserted, count_text(op.text));
    if (op.kind == DiffOpKind::Delete) add_counts(diff.deleted, count_text(op.text));
  }
  return diff;
}

}  // namespace vorin

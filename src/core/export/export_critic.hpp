#pragma once
// Review marks in an export. Accepting or rejecting is a text rewrite before
// the Markdown is read; a mark shown as a change (or a kept comment) becomes
// its text wrapped in invisible markers (characters U+FDD0 to U+FDEF, which
// the export removes from document text first) that pass through the Markdown
// reader as text and become change inlines when the inlines are built.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"

namespace vorin {

enum class ChangeKind : uint8_t { insertion, deletion, comment };

// One mark shown as a change; named by its index in the pass's list.
struct ChangeRecord {
  ChangeKind kind = ChangeKind::insertion;
  bool sub = false;   // deletion: the old half of a substitution
  std::string text;   // comment: its content
  uint32_t n = 0;     // comment: 1, 2, 3 ... in the document
};

struct MarkedText {
  std::string text;
  std::vector<ChangeRecord> records;
};

// The text with marks resolved by the preset; the records in `fallback` are
// rendered as if accepted (a point comment disappears).
MarkedText ir_text_with_critic(std::string_view text, CompileSuggestions suggestions, CompileComments comments,
                               const std::set<uint32_t>& fallback);

bool has_change_markers(std::string_view text);
// The text without any character U+FDD0 to U+FDEF.
std::string remove_change_markers(std::string_view text);
// The record indices of all markers in the text, in order.
std::vector<uint32_t> change_marker_ids(std::string_view text);
// The text without markers; their indices join `unresolved` (markers where
// no change inline can stand).
std::string take_text_out(std::string_view text, std::set<uint32_t>& unresolved);

enum class SegmentKind : uint8_t { text, open, close, point };
struct MarkerSegment {
  SegmentKind kind = SegmentKind::text;
  std::string text;
  uint32_t index = 0;
};
std::vector<MarkerSegment> segment_markers(std::string_view text);

// The inlines with markers turned into `ins`, `del` and `comment` inlines;
// markers that do not pair up join `unresolved`. Comment ids are `comment_base`
// plus the record's number.
std::vector<Inline> rebuild_change_inlines(std::vector<Inline> inlines, const std::vector<ChangeRecord>& records,
                                           uint32_t comment_base, std::set<uint32_t>& unresolved);

}  // namespace vorin

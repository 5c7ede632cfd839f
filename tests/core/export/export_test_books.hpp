/*
 * Builds small compile inputs and the expected blocks and inlines that export tests compare
 * against. Tests pass Markdown through input_of_chapters and build_book, or through blocks_of for
 * a single document, and describe the result with text_inline, wrap and para.
 */
#pragma once
// Small compile inputs for the export tests.

#include <string>
#include <vector>

#include "core/export/build_book.hpp"

namespace vorin {

// One chapter per (title, text), each with one document "d1", "d2", ...
inline CompileInput input_of_chapters(const std::vector<std::pair<std::string, std::string>>& chapters,
                                      CompileSuggestions suggestions = CompileSuggestions::accept,
                                      CompileComments comments = CompileComments::drop) {
  CompileInput input;
  input.project_id = "p";
  input.title = "My Book";
  input.lang = "en";
  input.suggestions = suggestions;
  input.comments = comments;
  int k = 0;
  for (const auto& [title, text] : chapters) {
    std::string id = "d" + std::to_string(++k);
    // Each chapter gets an untitled division of its own, so chapter k is found at divisions[k -
    // 1].chapters[0]. The id ties the plan to the text and the path.
    input.plan.push_back({std::nullopt, {PlannedChapter{title, {id}}}});
    input.texts[id] = text;
    input.paths[id] = "manuscript/" + id + ".md";
  }
  return input;
}

// The blocks of one document built alone.
inline std::vector<Block> blocks_of(const std::string& text,
                                    CompileSuggestions suggestions = CompileSuggestions::accept,
                                    CompileComments comments = CompileComments::drop) {
  // The book is local, so the blocks are returned as a copy. Reading index 0 on each level relies
  // on the single chapter given here.
  Book book = build_book(input_of_chapters({{"c", text}}, suggestions, comments), false, {});
  return book.divisions[0].chapters[0].scenes[0].blocks;
}

// Fields not named keep their defaults, so an inline that the builder gave any further value will
// not compare equal.
inline Inline text_inline(std::string v) { return Inline{.kind = InlineKind::text, .v = std::move(v)}; }
inline Inline wrap(InlineKind kind, std::vector<Inline> c) { return Inline{.kind = kind, .c = std::move(c)}; }
inline Block para(std::vector<Inline> c) { return Block{.kind = BlockKind::para, .c = std::move(c)}; }

}  // namespace vorin

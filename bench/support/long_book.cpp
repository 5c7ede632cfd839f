/*
 * Builds the book on the first call, inside a function-local static, and hands the same object to
 * later callers, so the cost of generating it is paid once per process.
 */
#include "support/long_book.hpp"

#include "support/manuscript_generator.hpp"

namespace vorin::bench {

namespace {

constexpr uint64_t kSeed = 20261216;
constexpr int kParts = 20;
constexpr int kChaptersPerPart = 10;
constexpr int kDocsPerChapter = 10;
constexpr std::size_t kWordsPerDoc = 250;

}  // namespace

const CompileInput& long_book_compile_input() {
  static const CompileInput input = [] {
    CompileInput in;
    in.project_id = "bench";
    in.title = "A Long Book";
    in.lang = "en";
    in.author = "A. Writer";
    int doc = 0;
    for (int p = 0; p < kParts; ++p) {
      PlannedDivision part{"Part " + std::to_string(p + 1), {}};
      for (int c = 0; c < kChaptersPerPart; ++c) {
        // Chapter numbers run on through the book: the first chapter of the second part is 1 * 10
        // + 0 + 1 = 11.
        PlannedChapter chapter{"Chapter " + std::to_string(p * kChaptersPerPart + c + 1), {}};
        for (int d = 0; d < kDocsPerChapter; ++d) {
          const std::string id = "doc" + std::to_string(++doc);
          // The counter was raised just above, so doc1 uses kSeed + 1 and each document gets a
          // seed, and so a text, of its own.
          in.texts[id] = generate_manuscript(kSeed + doc, kWordsPerDoc);
          in.paths[id] = "manuscript/" + id + ".md";
          chapter.doc_ids.push_back(id);
        }
        part.chapters.push_back(std::move(chapter));
      }
      in.plan.push_back(std::move(part));
    }
    return in;
  }();
  return input;
}

}  // namespace vorin::bench

/*
 * Checks the retrieval search from the tokens up. Text is split into tokens, build_retrieval_index
 * turns a corpus into passages with weighted lengths, and retrieve_passages ranks those for a
 * query. scan_retrieval_corpus answers the same query straight from the corpus. The index is
 * checked against scores worked out by hand, and the scan is then checked against the index, so
 * the scan tests rest on the scoring test.
 */
#include "core/search/retrieval_corpus.hpp"
#include "core/search/retrieval_index.hpp"
#include "core/search/retrieval_tokens.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace vorin {
namespace {

TEST(RetrievalTokens, SplitsFoldsAndNormalises) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  // Both spellings of the accented word must give the same bytes, or a query typed in one form
  // would miss text stored in the other. Text made only of separators gives no tokens.
  const std::vector<Case> cases = {
      {"Don't STOP", {"don", "t", "stop"}},
      {"Cafe\xCC\x81 caf\xC3\xA9", {"caf\xC3\xA9", "caf\xC3\xA9"}},          // decomposed and composed
      {"\xE7\x81\xAF\xE5\xA1\x94tower", {"\xE7\x81\xAF", "\xE5\xA1\x94", "tower"}},  // two ideographs, then a word
      {"\xCE\x9F\xCE\xA3", {"\xCE\xBF\xCF\x82"}},                            // final capital sigma
      {"x2 \xD9\xA3", {"x2", "\xD9\xA3"}},                                   // digits of any script
      {"  ,;  ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(retrieval_tokens(c.text), c.tokens);
  }
}

// BM25 with k1 = 1.2 and b = 0.75; 2.2 is k1 + 1. The 1 added inside the logarithm keeps the
// weight above zero even for a word found in every passage. With 3 passages and 1 match it is
// ln(2.5 / 1.5 + 1), about 0.98. The results are compared exactly, so regrouping the arithmetic
// here could break the test in the last bit.
double bm25_term(double n_docs, double n, double tf, double length, double avgdl) {
  const double idf = std::log((n_docs - n + 0.5) / (n + 0.5) + 1.0);
  return (idf * tf * 2.2) / (1.2 * (0.75 * length / avgdl + 0.25) + tf);
}

TEST(RetrievePassages, ScoresWithBm25AndWeights) {
  RetrievalCorpus corpus;
  corpus.scenes = {{"s1", "Storm", "", "the storm and the storm"}, {"s2", "Calm", "", "a quiet sea"}};
  corpus.entries = {{"e1", "Mara", "Keeper", "", "keeper of the light", false}};
  const RetrievalIndex index = build_retrieval_index(corpus);
  ASSERT_EQ(index.passages.size(), 3u);
  // Title tokens count twice: s1 = 2 (title) + 5; s2 = 2 + 3; e1 = 2 + 2 (alias) + 4.
  EXPECT_EQ(index.passages[0].length, 7u);
  EXPECT_EQ(index.passages[1].length, 5u);
  EXPECT_EQ(index.passages[2].length, 8u);
  EXPECT_DOUBLE_EQ(index.avg_length, 20.0 / 3.0);

  const auto hits = retrieve_passages(index, "storm Storm keeper", std::nullopt, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].id, "s1");
  // "storm" has a frequency of 4: the title counts as 2 and the body adds 2. The calm scene holds
  // no query word, so it is left out instead of being listed with a score of zero.
  EXPECT_EQ(hits[0].score, bm25_term(3, 1, 4, 7, 20.0 / 3.0));  // a repeated query word counts once
  EXPECT_EQ(hits[1].id, "e1");
  EXPECT_EQ(hits[1].kind, PassageKind::entry);
  // "keeper" has a frequency of 3, since the alias counts twice like a title and the body adds
  // one.
  EXPECT_EQ(hits[1].score, bm25_term(3, 1, 3, 8, 20.0 / 3.0));
}

TEST(RetrievePassages, OrdersTiesAndFiltersKinds) {
  RetrievalCorpus corpus;
  // Every passage here is one "tide" long, so all scores tie and only the tie-break decides. The
  // scenes are added as b then a, so keeping insertion order would fail.
  corpus.scenes = {{"b", "", "", "tide"}, {"a", "", "", "tide"}};
  corpus.entries = {{"l", "", "", "", "tide", true}};
  corpus.memories = {{"a", "tide", "", ""}};
  const RetrievalIndex index = build_retrieval_index(corpus, 3);
  struct Case {
    const char* what;
    // No value allows all kinds, whereas an empty set allows none.
    std::optional<std::set<PassageKind>> kinds;
    std::size_t limit;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"scenes by id, then lore, then memory", std::nullopt, 10, {"a", "b", "l", "a"}},
      {"limit", std::nullopt, 2, {"a", "b"}},
      {"kinds", std::set<PassageKind>{PassageKind::lore, PassageKind::memory}, 10, {"l", "a"}},
      {"an empty set keeps nothing", std::set<PassageKind>{}, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ids;
    for (const auto& hit : retrieve_passages(index, "tide", c.kinds, c.limit)) ids.push_back(hit.id);
    EXPECT_EQ(ids, c.ids);
  }
  // The memory is titled after its scene.
  EXPECT_EQ(index.passages.back().title, "");
  EXPECT_TRUE(retrieve_passages(index, "", std::nullopt, 10).empty());
  EXPECT_TRUE(retrieve_passages(RetrievalIndex{}, "tide", std::nullopt, 10).empty());
}

// A search that reads the corpus without an index answers exactly what the index
// answers: the same passages, titles and scores to the last bit, in the same order.
TEST(ScanRetrievalCorpus, AnswersWhatTheIndexAnswers) {
  // Holds the awkward cases: two scenes with the id s1, a scene with no text, a memory whose scene
  // s9 does not exist, and accented text in both forms.
  RetrievalCorpus corpus;
  corpus.scenes = {
      {"s1", "Storm", "The keeper waits", "the storm and the STORM, Don't stop"},
      {"s2", "Calm", "", "a quiet sea; caf\xC3\xA9 and Cafe\xCC\x81"},
      {"s1", "Storm again", "", "a second scene claiming s1: storm"},
      {"s3", "\xE7\x81\xAF\xE5\xA1\x94", "", "\xE7\x81\xAF tower light"},
      {"s4", "", "", ""},
  };
  corpus.entries = {{"e1", "Mara", "Keeper Mara", "keeper of the light", "storm keeper", false},
                    {"l1", "Tides", "", "", "the tide turns with the storm", true}};
  corpus.memories = {{"s1", "Mara waits for the storm", "dawn", "the lamp fails\nthe storm"},
                     {"s9", "a memory of no scene", "", "storm"}};
  const RetrievalIndex index = build_retrieval_index(corpus, 3);
  // "s1" matches as a word in the body of the second scene claiming that id. The repeated, absent
  // and empty queries must also agree.
  const std::vector<const char*> queries = {"storm",  "STORM keeper storm", "the", "caf\xC3\xA9", "\xE7\x81\xAF",
                                            "don t", "absent", "",           "light tower sea", "s1"};
  const std::vector<std::optional<std::set<PassageKind>>> kinds = {
      std::nullopt, std::set<PassageKind>{PassageKind::memory, PassageKind::lore}, std::set<PassageKind>{}};
  for (const char* query : queries) {
    for (const auto& allowed : kinds) {
      // 50 is more than the nine passages of the corpus, so that round compares the full ranking,
      // while 1 and 3 check where it is cut.
      for (const std::size_t limit : {1u, 3u, 50u}) {
        SCOPED_TRACE(std::string(query) + " / " + std::to_string(limit));
        const auto indexed = retrieve_passages(index, query, allowed, limit);
        const auto scanned = scan_retrieval_corpus(corpus, query, allowed, limit, 2);
        ASSERT_EQ(scanned.size(), indexed.size());
        for (std::size_t i = 0; i < indexed.size(); ++i) {
          EXPECT_EQ(scanned[i].id, indexed[i].id);
          EXPECT_EQ(scanned[i].title, indexed[i].title);
          EXPECT_EQ(scanned[i].kind, indexed[i].kind);
          // Comparing the bits shows even a rounding difference, such as one from adding the terms
          // in another order.
          EXPECT_EQ(std::bit_cast<std::uint64_t>(scanned[i].score), std::bit_cast<std::uint64_t>(indexed[i].score));
        }
      }
    }
  }
  EXPECT_TRUE(scan_retrieval_corpus(RetrievalCorpus{}, "tide", std::nullopt, 10).empty());
}

// Thousands of passages: the index is built a block at a time, and terms first met
// in a later block keep their postings in passage order.
TEST(ScanRetrievalCorpus, AnswersWhatTheIndexAnswersOverManyPassages) {
  const std::vector<std::string> words = {"harbour", "lamp", "bells", "Anna", "salt", "grey", "river", "night"};
  std::vector<std::string> ids, bodies;
  for (std::size_t i = 0; i < 5000; ++i) {
    ids.push_back("s" + std::to_string(i));
    std::string body;
    // Gives 3 to 9 words in a fixed pattern, so every run sees the same corpus. For i = 1 the
    // indexes are 7, 0, 3 and 0: "night harbour Anna harbour".
    for (std::size_t w = 0; w < 3 + i % 7; ++w) body += words[(i * 7 + w * w) % words.size()] + " ";
    // These words first occur after passage 4500; "late1" starts at 4501.
    if (i > 4500) body += "late" + std::to_string(i % 3);
    bodies.push_back(body);
  }
  RetrievalCorpus corpus;
  for (std::size_t i = 0; i < ids.size(); ++i) corpus.scenes.push_back({ids[i], "", "", bodies[i]});
  const RetrievalIndex index = build_retrieval_index(corpus, 4);
  for (const char* query : {"bells", "late1 harbour", "anna night late2"}) {
    SCOPED_TRACE(query);
    const auto indexed = retrieve_passages(index, query, std::nullopt, 50);
    const auto scanned = scan_retrieval_corpus(corpus, query, std::nullopt, 50, 4);
    ASSERT_EQ(scanned.size(), indexed.size());
    // Two empty answers would agree as well, so each query must find something.
    ASSERT_FALSE(indexed.empty());
    for (std::size_t i = 0; i < indexed.size(); ++i) {
      EXPECT_EQ(scanned[i].id, indexed[i].id);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(scanned[i].score), std::bit_cast<std::uint64_t>(indexed[i].score));
    }
  }
}

}  // namespace
}  // namespace vorin

/*
 * Builds each document as front matter followed by random words from a small list, all drawn from
 * one seeded generator, so the same arguments give the same texts.
 */
#include "support/document_generator.hpp"

#include <array>
#include <random>

namespace vorin::bench {

std::vector<std::string> generate_documents(std::size_t documents, std::size_t total_words,
                                            std::uint64_t seed) {
  static constexpr std::array<const char*, 24> kWords = {
      "the",   "harbour", "lamp",  "she",    "walked", "towards", "silence", "and",
      "wind",  "carried", "salt",  "over",   "stones", "of",      "a",       "river",
      "night", "Anna",    "could", "hear",   "bells",  "beyond",  "grey",    "water"};
  std::mt19937_64 rng(seed);
  std::vector<std::string> out;
  out.reserve(documents);
  // Whole division drops the remainder: 10,000 words in 3 documents gives 3,333 each. The number
  // of documents must not be 0.
  const std::size_t per_doc = total_words / documents;
  for (std::size_t d = 0; d < documents; ++d) {
    std::string text = "---\nid: d" + std::to_string(rng() % 100000000) + "\n";
    text += "title: Scene " + std::to_string(d + 1) + " of the harbour\n";
    text += d % 3 == 0 ? "label: chapter\n" : "label: scene\n";
    text += "status: draft\nkeywords: [sea, night, Anna]\ntarget: 2500\n";
    // The day runs from 1 to 9, so the leading zero always makes a valid date.
    text += "meta:\n  pov: anna\n  when: 1850-03-0" + std::to_string(d % 9 + 1) + "\n";
    if (d % 5 == 0) text += "compile: false\n";
    text += "---\n";
    for (std::size_t w = 0; w < per_doc; ++w) {
      text += kWords[rng() % kWords.size()];
      // A paragraph ends after each 97 words.
      text += (w % 97 == 96) ? ".\n\n" : " ";
    }
    text += "\n";
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace vorin::bench

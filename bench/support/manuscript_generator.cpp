/*
 * Produces the text with one Writer per call, whose random engine and footnote counter are shared
 * by all levels. The generator asks for paragraphs and a paragraph asks for sentences; both append
 * to the same string and return the words they counted. Those counts, not the bytes, decide when
 * the text ends. Each draw moves the engine on, so adding, dropping or reordering a draw changes
 * the text that follows for the same seed.
 */
#include "support/manuscript_generator.hpp"

#include <array>
#include <cctype>
#include <random>
#include <string_view>

namespace vorin::bench {

namespace {

// The array size must match the list: fewer entries would leave empty words in the draw. Each
// entry starts with an ASCII letter, which the capitalising in sentence() relies on.
constexpr std::array<std::string_view, 96> kWords{
    "the", "of", "and", "to", "a", "in", "was", "he", "she", "it", "that", "his", "her",
    "with", "for", "as", "had", "on", "at", "by", "not", "but", "from", "they", "you", "which",
    "were", "all", "we", "when", "there", "one", "would", "been", "what", "if", "no", "out",
    "into", "more", "could", "then", "them", "some", "time", "only", "over", "down", "back",
    "after", "light", "river", "house", "night", "window", "silence", "morning", "letter",
    "garden", "shadow", "remembered", "whispered", "carefully", "suddenly", "beneath",
    "through", "against", "something", "nothing", "everything", "stranger", "mother",
    "father", "city", "road", "stone", "winter", "summer", "voice", "eyes", "hands", "door",
    "table", "fire", "water", "well-known", "old-fashioned", "don\u2019t", "couldn\u2019t",
    "Ren\u00e9e", "Zo\u00eb", "caf\u00e9", "na\u00efve", "Marguerite", "Tob\u00edas", "Aldous"};

class Writer {
 public:
  explicit Writer(uint64_t seed) : rng_(seed) {}

  // Answers 0 to n - 1, both included; n must be at least 1, as 0 - 1 would wrap to the largest
  // size.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

  std::string word() { return std::string(kWords[pick(kWords.size())]); }

  // One sentence of 6 to 20 words, with the odd bit of markup.
  std::size_t sentence(std::string& out) {
    const std::size_t n = 6 + pick(15);
    for (std::size_t i = 0; i < n; ++i) {
      std::string w = word();
      if (i == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
      if (i > 0) out += chance(3) ? "\u2014" : " ";
      if (chance(3)) {
        out += "*" + w + "*";
      } else if (chance(1)) {
        out += "**" + w + "**";
      } else if (chance(1)) {
        out += "[" + w + "](notes/" + w + ".md)";
      } else {
        out += w;
      }
      if (i + 1 < n && chance(8)) out += ",";
    }
    // The second draw happens only when the first fails: 10% end in an ellipsis, 15% of the other
    // 90%, so 13.5%, in a question mark, the rest in a full stop.
    out += chance(10) ? "\u2026" : chance(15) ? "?" : ".";
    return n;
  }

  std::size_t paragraph(std::string& out) {
    std::size_t words = 0;
    const bool dialogue = chance(30);
    if (dialogue) out += "\u201c";
    const std::size_t sentences = 2 + pick(5);
    for (std::size_t i = 0; i < sentences; ++i) {
      if (i > 0) out += " ";
      words += sentence(out);
    }
    if (dialogue) out += "\u201d";
    // At most one of these marks follows a paragraph. An insertion counts as 2 words, a
    // substitution as 1 for its old and new word, and review notes and HTML comments as none.
    if (chance(2)) {
      out += " {++" + word() + " " + word() + "++}";
      words += 2;
    } else if (chance(2)) {
      out += " {~~" + word() + "~>" + word() + "~~}";
      words += 1;
    } else if (chance(1)) {
      out += " {>>" + word() + " " + word() + "<<}";
    } else if (chance(1)) {
      out += " <!-- " + word() + " -->";
    } else if (chance(1)) {
      out += "[^" + std::to_string(++notes_) + "]";
    }
    out += "\n\n";
    return words;
  }

 private:
  std::mt19937_64 rng_;
  int notes_ = 0;
};

}  // namespace

std::string generate_manuscript(uint64_t seed, std::size_t words) {
  Writer writer(seed);
  std::string out;
  out.reserve(words * 7);
  std::size_t written = 0;
  int chapter = 0;
  while (written < words) {
    out += "# Chapter " + std::to_string(++chapter) + "\n\n";
    const std::size_t paragraphs = 20 + writer.pick(30);
    // The count is checked before each paragraph, never inside one. A paragraph has at most 6 * 20
    // + 2 = 122 words, so the text runs past the target by at most 121.
    for (std::size_t p = 0; p < paragraphs && written < words; ++p) {
      if (p > 0 && writer.chance(4)) out += "* * *\n\n";
      written += writer.paragraph(out);
    }
  }
  return out;
}

}  // namespace vorin::bench

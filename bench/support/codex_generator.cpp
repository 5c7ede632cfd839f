/*
 * Derives codex entries from their index alone, without a random generator, so the same count
 * gives the same entries, and writes them out as Markdown files.
 */
#include "support/codex_generator.hpp"

#include <cstdint>
#include <fstream>
#include <string>

namespace vorin::bench {

namespace {

// A made-up name of two or three syllables, capitalised.
std::string made_name(std::uint32_t n) {
  static const char* const kSyllables[] = {"ka", "ri", "mo", "ta", "len", "su", "vi", "dor", "an", "el",
                                           "ha", "nu", "ser", "pa", "lo", "mi", "gar", "to", "be", "ru"};
  std::string name;
  // Fixed before n changes: even numbers give two syllables, odd ones three. For n = 5 the indexes
  // are 5, 7 and 14, which make "Sudorlo".
  const int count = 2 + static_cast<int>(n % 2);
  for (int i = 0; i < count; ++i) {
    name += kSyllables[n % 20];
    // The added term keeps small numbers from repeating the first syllable of the table once n /
    // 20 reaches 0.
    n = n / 20 + 7 * static_cast<std::uint32_t>(i + 1);
  }
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

std::vector<CodexEntry> generate_codex_entries(std::size_t count) {
  std::vector<CodexEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    CodexEntry e;
    e.id = "entry" + std::to_string(i);
    e.title = made_name(i * 31 + 5) + " " + made_name(i * 17 + 3);
    // One, two or three aliases in turn, as i % 3 goes from 0 to 2.
    for (std::uint32_t a = 0; a <= i % 3; ++a) e.aliases.push_back(Alias{made_name(i * 97 + a * 13 + 1), {}, false});
    entries.push_back(std::move(e));
  }
  return entries;
}

void write_codex_entries(const std::filesystem::path& root, const std::vector<CodexEntry>& entries) {
  std::filesystem::create_directories(root / "codex/characters");
  for (const CodexEntry& e : entries) {
    std::ofstream out(root / "codex/characters" / (e.id + ".md"), std::ios::binary);
    out << "---\nid: " << e.id << "\ntitle: " << e.title << "\naliases: [";
    for (std::size_t a = 0; a < e.aliases.size(); ++a) out << (a ? ", " : "") << e.aliases[a].text;
    out << "]\n---\n";
  }
}

}  // namespace vorin::bench

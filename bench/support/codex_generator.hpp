#pragma once
// Seeded codex entries for benchmarks: characters with made-up names of two or
// three syllables, each with one to three aliases, and their files in a project.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/codex/codex_entry.hpp"

namespace vorin::bench {

// `count` entries "entry0", "entry1", … with a title of two names and aliases.
std::vector<CodexEntry> generate_codex_entries(std::size_t count);

// Writes each entry as "codex/characters/<id>.md" (front matter only) below `root`.
void write_codex_entries(const std::filesystem::path& root, const std::vector<CodexEntry>& entries);

}  // namespace vorin::bench

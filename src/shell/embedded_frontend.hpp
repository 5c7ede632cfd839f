#pragma once
// The front end built into the program: every file Brotli-compressed, keyed by its absolute
// path from the front end's root, with the hash sources the page's policy needs. The table is
// generated at build time (tools/embed_frontend).

#include <cstddef>
#include <span>
#include <string_view>

namespace vorin {

struct EmbeddedFile {
  std::string_view key;         // "/index.html", "/assets/..."
  std::string_view compressed;  // Brotli
  std::size_t size = 0;         // bytes once decompressed
};

// Sorted by key.
std::span<const EmbeddedFile> embedded_frontend_files();
// One hash source per ".js"/".mjs" file, sorted by byte value.
std::span<const std::string_view> embedded_script_hashes();
// The hash sources of the pages' inline scripts.
std::span<const std::string_view> embedded_inline_script_hashes();

const EmbeddedFile* find_embedded_file(std::string_view key);

}  // namespace vorin

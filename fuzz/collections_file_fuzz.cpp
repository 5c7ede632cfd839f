// The collections file on arbitrary bytes: the lenient reader never crashes, and
// the text chosen to save after a change (in place or the whole file) reads back
// as the entries asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/collections/collections_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto read = collections_read_text(text, false);
  if (!read.ok()) return 0;
  std::vector<CollectionEntry> entries = read.value();
  Collection added;
  added.id = "fuzzed01";
  added.name = "A name: {with} [odd] 'marks'";
  added.items = {"a", "b"};
  entries.push_back({stored_collection_new(added), {}});
  const std::string appended =
      collections_text_to_save(text, entries, {CollectionChangeKind::Appended, entries.size() - 1});
  // Compared as written too: a NaN read back is no equal value.
  auto reads_as = [](const std::string& saved, const std::vector<CollectionEntry>& asked) {
    auto read = collections_read_text(saved, false);
    return read.ok() && (read.value() == asked || write_collections_text(read.value(), "\n") ==
                                                       write_collections_text(asked, "\n"));
  };
  if (!reads_as(appended, entries)) __builtin_trap();
  entries.erase(entries.begin());
  const std::string removed = collections_text_to_save(appended, entries, {CollectionChangeKind::Removed, 0});
  if (!reads_as(removed, entries)) __builtin_trap();
  return 0;
}

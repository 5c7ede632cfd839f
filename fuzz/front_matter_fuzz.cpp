// Front matter splitter, reader and in-place metadata editor on arbitrary bytes:
// nothing may crash, the split must cover the text, the quick front matter reader
// reads what it takes as the full reader does, and an in-place edit that is
// accepted must read back as the record asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/doc_meta_fast_read.hpp"
#include "core/documents/doc_meta_yaml.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_edit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FrontMatterSplit split = split_front_matter(text);
  if (split.head.size() + split.body.size() != text.size()) __builtin_trap();
  if (auto quick = read_doc_meta_fast(split.yaml)) {
    // Compared as written too: a NaN read by both is no equal value.
    auto full = read_doc_meta_yaml(split.yaml);
    if (!full.ok()) __builtin_trap();
    if (*quick != full.value() && write_doc_meta_yaml(*quick) != write_doc_meta_yaml(full.value())) __builtin_trap();
  }
  read_document_lenient(text);
  auto doc = read_document(text);
  if (!doc.ok()) return 0;
  DocMeta next = doc.value().meta;
  next.status = next.status ? std::nullopt : std::optional<std::string>("done");
  next.title = "A title: with a colon";
  next.meta["when"] = "1850-03-01";
  if (next.kept.contains("compile")) next.kept.erase("compile");
  else next.kept["compile"] = false;
  if (auto edited = edit_meta_in_text_std(text, doc.value().meta, next)) {
    auto back = read_document(*edited);
    if (!back.ok() || back.value().meta != next) __builtin_trap();
    if (back.value().split.body != doc.value().split.body) __builtin_trap();
  }
  if (!doc.value().meta.id) {
    auto stamped = read_document(stamp_doc_id(text, "k3x9abcd"));
    (void)stamped;
  }
  return 0;
}

// Front matter splitter, reader and in-place metadata editor on arbitrary bytes:
// nothing may crash, the split must cover the text, and an in-place edit that
// is accepted must read back as the record asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_edit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FrontMatterSplit split = split_front_matter(text);
  if (split.head.size() + split.body.size() != text.size()) __builtin_trap();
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

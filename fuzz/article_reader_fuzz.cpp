// The article reader on arbitrary pages: nothing may crash, and an article it
// gives ends in one line feed, has enough text and links to no script address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/utf8.hpp"
#include "core/clipping/article_reader.hpp"
#include "core/clipping/article_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  std::string page = lossy_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
  auto article = run_article_reader(std::move(page), "https://example.org/a/page.html");
  if (!article.ok()) return 0;
  const std::string& md = article.value().markdown;
  if (md.empty() || md.back() != '\n' || md.ends_with("\n\n")) __builtin_trap();
  if (counted_article_chars(md) < kMinArticleChars) __builtin_trap();
  if (drop_script_links(md) != md) __builtin_trap();
  return 0;
}

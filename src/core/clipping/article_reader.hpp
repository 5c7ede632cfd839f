#pragma once
// The article reader: from a fetched HTML page to the pieces of a clip note
// (title, byline, site name and the article as Markdown). The page is checked
// against the element budget, stripped of active content, handed to the
// article extractor, and its Markdown cleaned and measured. The work runs on a
// thread of its own with a large stack; a reader that breaks down there is a
// refusal of the page, never the end of the clip.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

// An article has at least this many counted characters.
inline constexpr std::size_t kMinArticleChars = 140;
// The stack of the reader's thread (256 MiB).
inline constexpr std::size_t kArticleReaderStack = 268'435'456;

struct ArticlePieces {
  std::string markdown;  // ends in exactly one line feed
  std::string title;     // possibly empty
  std::optional<std::string> byline;
  std::optional<std::string> site;
  bool operator==(const ArticlePieces&) const = default;
};

// The page holds no article the reader can take; the detail says why when it is known.
struct ArticleRefusal {
  std::optional<std::string> detail;
  bool operator==(const ArticleRefusal&) const = default;
};

// Link and picture addresses of the page are written as the address parser
// resolves them against `address`, the page's final address; one that does
// not parse leaves its text alone.
Result<ArticlePieces, ArticleRefusal> read_article(std::string_view page, std::string_view address);

// read_article on a thread of its own ("web-clip-article") with a 256 MiB stack.
Result<ArticlePieces, ArticleRefusal> run_article_reader(std::string page, std::string address);

}  // namespace vorin

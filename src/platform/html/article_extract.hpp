#pragma once
// Finding the article of a web page, in the manner of the readability
// extractors: paragraphs are scored by their text and commas, their scores
// flow to their ancestors, the best ancestor (scaled by how little of its text
// is link text) is the article, and siblings that score near it or read as
// prose join it. A pass that yields too little text is run again with fewer
// clean-ups; the longest result wins. The page's title, byline and site name
// come from its meta data, or from the page itself.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/html/html_dom.hpp"

namespace vorin {

struct ArticleExtractSettings {
  std::size_t max_elements = 100'000;  // the most elements a page may have
  std::size_t top_candidates = 5;      // best-scoring candidates compared
  std::size_t char_threshold = 500;    // text an article should reach before the clean-ups are relaxed
  double link_density_score_floor = 5.0;  // candidates scoring above it are scaled by 1 - link density
};

struct ExtractedArticle {
  std::string title;                // possibly empty
  std::optional<std::string> byline;
  std::optional<std::string> site;
  std::unique_ptr<HtmlNode> content;  // a "div" holding the article
};

// Works on (and changes) the document; `not_found` when no text is found at all.
Result<ExtractedArticle> extract_article(HtmlDocument& document, const ArticleExtractSettings& settings);

// A deep copy of a node and everything below it, without a parent.
std::unique_ptr<HtmlNode> html_clone(const HtmlNode& node);

}  // namespace vorin

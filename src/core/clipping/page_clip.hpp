#pragma once
// Page clipping: one web address made into what the web clip stores. An HTML
// page becomes an article (its Markdown, title, byline, site and, when asked
// for, its pictures fetched or decoded), a text page a plain text, a PDF or a
// picture a file. Nothing is stored here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "core/clipping/clip_fetcher.hpp"
#include "core/clipping/clip_jobs.hpp"
#include "core/clipping/web_clip_error.hpp"

namespace vorin {

struct ClipPicture {
  std::string destination;           // as the Markdown writes it
  std::string name = "image";        // the last segment of its address, or "image"
  std::optional<std::string> bytes;  // present when fetched or decoded
};

struct ClippedArticle {
  std::string markdown;  // picture links not yet rewritten
  std::string title;
  std::optional<std::string> byline;
  std::optional<std::string> site;
  std::string url;  // the final address
  std::vector<ClipPicture> pictures;
};

struct ClippedText {
  std::string url;
  std::string text;
  std::string title;
};

struct ClippedFile {
  std::string url;
  std::string name;       // file-name stem
  std::string bytes;
  std::string extension;  // "pdf", "png", "jpg", "gif" or "webp"
};

using ClippedPage = std::variant<ClippedArticle, ClippedText, ClippedFile>;

ClipResult<ClippedPage> clip_page(const std::shared_ptr<const ClipFetcher>& fetcher, const Url& url, bool images,
                                  const ClipCancelFlag& cancel);

// The last segment of the address's path, percent-decoded and read as UTF-8
// (bad bytes as U+FFFD); empty without path segments.
std::string url_file_name(std::string_view address);

}  // namespace vorin

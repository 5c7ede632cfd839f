/*
 * Turns one address into an article, a text or a file. The page is fetched first, and its media
 * type, declared or else found from its bytes, picks the branch. HTML goes through the article
 * reader, whose Markdown then gives the list of pictures to gather; PDFs and pictures must also
 * show their type in their own bytes. The address kept in the result is the fetched page's own,
 * not the one asked for. A failed page or a cancel returns a reason, while a picture that can't be
 * had leaves the article standing.
 */
#include "core/clipping/page_clip.hpp"

#include "base/utf8.hpp"
#include "core/assets/image_data_text.hpp"
#include "core/assets/image_links.hpp"
#include "core/clipping/article_reader.hpp"
#include "core/clipping/article_text.hpp"
#include "core/clipping/clip_address.hpp"
#include "core/clipping/clip_content.hpp"
#include "core/clipping/fetch_with_cancel.hpp"
#include "core/research/front_matter_block.hpp"
#include "core/research/research_classify.hpp"
#include "core/research/research_names.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/url/url.hpp"
#include "platform/url/url_percent.hpp"

namespace vorin {
namespace {

constexpr std::size_t kTitleLimit = 200;

WebClipError failure(WebClipReason reason, std::optional<std::string> detail = std::nullopt) {
  return clip_failure(reason, std::move(detail));
}

// An empty flag counts as not cancelled.
bool is_cancelled(const ClipCancelFlag& cancel) { return cancel && cancel->load(); }

// The picture's bytes from a "data:image/..." destination, when it carries base64 within the cap.
std::optional<std::string> data_picture_bytes(std::string_view destination, std::uint64_t cap) {
  if (destination.find(";base64,") == std::string_view::npos) return std::nullopt;
  auto bytes = decode_image_data(destination);
  // The cap applies to the decoded bytes, not to the longer base64 text.
  if (!bytes.ok() || bytes.value().size() > cap) return std::nullopt;
  return std::move(bytes).value();
}

// Gathers one entry for each distinct picture destination, in the order of the Markdown, fetching
// them one after another. An entry without bytes stands for a picture that was not obtained, which
// lets the caller count it as left out. Only a cancel fails the whole list.
ClipResult<std::vector<ClipPicture>> collect_pictures(const std::shared_ptr<const ClipFetcher>& fetcher,
                                                      std::string_view markdown, const ClipCancelFlag& cancel) {
  const ClipLimits& limits = fetcher->limits();
  std::vector<ClipPicture> pictures;
  std::vector<std::string> seen;
  std::uint64_t attempts = 0;
  for (const ImageLink& image : image_links_in_text(markdown)) {
    // A picture used several times is fetched once and takes one attempt.
    if (std::find(seen.begin(), seen.end(), image.destination) != seen.end()) continue;
    seen.push_back(image.destination);
    if (is_cancelled(cancel)) return failure(WebClipReason::cancelled);
    ClipPicture picture;
    picture.destination = image.destination;
    if (image.destination.starts_with("data:image/")) {
      // The limit is on attempts, not on the list: with a limit of 2 and five distinct web
      // pictures, five entries come back and at most two have bytes. Embedded and web pictures
      // share the count.
      if (attempts < limits.max_pictures) {
        ++attempts;
        picture.bytes = data_picture_bytes(image.destination, limits.picture_max_bytes);
      }
    } else if (auto address = parse_url(image.destination);
               address && (address->scheme == "http" || address->scheme == "https")) {
      if (attempts < limits.max_pictures) {
        ++attempts;
        if (std::string name = url_file_name(image.destination); !name.empty()) picture.name = std::move(name);
        // A local host uses up an attempt but is never fetched from here, so a page can't make the
        // clip read pictures from it.
        if (!is_local_host(*address)) {
          auto fetched = fetch_with_cancel(fetcher, *address, FetchMode::picture, cancel);
          if (fetched.ok()) {
            picture.bytes = std::move(fetched.value().body);
          } else if (fetched.error().reason == WebClipReason::cancelled) {
            // Other fetch errors are dropped here and leave the entry without bytes.
            return failure(WebClipReason::cancelled);
          }
        }
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

ClipResult<ClippedPage> clip_file_result(FetchedPage page, std::string_view content_type, std::string extension,
                                         bool content_matches) {
  // The bytes contradict the media type, so the answer names that type as unsupported.
  if (!content_matches) return failure(WebClipReason::unsupported, std::string(content_type));
  ClippedFile file;
  const std::string address = url_serialize(page.url);
  file.name = std::string(trim_white_space(file_stem(url_file_name(address))));
  // An address whose path ends in a slash has an empty last segment and so no name.
  if (file.name.empty()) file.name = "download";
  file.url = address;
  file.bytes = std::move(page.body);
  file.extension = std::move(extension);
  return ClippedPage{std::move(file)};
}

}  // namespace

std::string url_file_name(std::string_view address) {
  const auto url = parse_url(address);
  if (!url || url->has_opaque_path || url->path.empty()) return {};
  // Decoding comes after the path is split, so "/a/b%20c.png" gives "b c.png" and an encoded slash
  // stays inside its segment.
  return lossy_utf8(url_percent_decode(url->path.back()));
}

ClipResult<ClippedPage> clip_page(const std::shared_ptr<const ClipFetcher>& fetcher, const Url& url, bool images,
                                  const ClipCancelFlag& cancel) {
  auto fetched = fetch_with_cancel(fetcher, url, FetchMode::page, cancel);
  if (!fetched.ok()) return std::move(fetched).error();
  FetchedPage page = std::move(fetched).value();
  const std::string final_address = url_serialize(page.url);
  // A copy, so that `type` stays valid when `page` is moved into clip_file_result below.
  std::optional<std::string> content_type = page.content_type;
  if (!content_type) content_type = clip_kind_of_content_type(page.body);
  if (!content_type) return failure(WebClipReason::unsupported, "unknown");
  const std::string& type = *content_type;
  const ClipLimits& limits = fetcher->limits();

  if (type == "text/html" || type == "application/xhtml+xml") {
    // The limit is tested on the raw bytes, before any decoding or parsing is spent on them.
    if (page.body.size() > limits.text_max_bytes) return failure(WebClipReason::too_large);
    std::string text = decode_page_text(page.body, page.charset, true);
    auto article = run_article_reader(std::move(text), final_address);
    if (!article.ok()) return failure(WebClipReason::no_article, std::move(article).error().detail);
    ClippedArticle out;
    out.markdown = std::move(article.value().markdown);
    out.title = std::move(article.value().title);
    out.byline = std::move(article.value().byline);
    out.site = std::move(article.value().site);
    out.url = final_address;
    if (images) {
      auto pictures = collect_pictures(fetcher, out.markdown, cancel);
      if (!pictures.ok()) return std::move(pictures).error();
      out.pictures = std::move(pictures).value();
    }
    return ClippedPage{std::move(out)};
  }
  if (type == "text/plain") {
    if (page.body.size() > limits.text_max_bytes) return failure(WebClipReason::too_large);
    ClippedText out;
    out.text = decode_page_text(page.body, page.charset, false);
    out.title = squash_spaces_limit(file_stem(url_file_name(final_address)), kTitleLimit);
    // The title falls back to the host when the address has no usable file name.
    if (out.title.empty()) out.title = url_host_or_empty(final_address);
    out.url = final_address;
    return ClippedPage{std::move(out)};
  }
  if (type == "application/pdf") {
    // Worked out before the call: argument order is unspecified, and the move could empty the body
    // before it is checked.
    const bool matches = is_pdf_bytes(page.body);
    return clip_file_result(std::move(page), type, "pdf", matches);
  }
  for (const auto& [picture_type, extension] : {std::pair{"image/png", "png"}, std::pair{"image/jpeg", "jpg"},
                                                std::pair{"image/gif", "gif"}, std::pair{"image/webp", "webp"}}) {
    if (type != picture_type) continue;
    // The extension doubles as the kind the bytes must show: "image/jpeg" passes only when they
    // are sniffed as "jpg".
    const bool matches = sniff_picture_kind(page.body) == std::optional<std::string>(extension);
    return clip_file_result(std::move(page), type, extension, matches);
  }
  return failure(WebClipReason::unsupported, type);
}

}  // namespace vorin

// Page clipping over a loopback server: what a body becomes by its type or its
// first bytes, the page cap checked also for a sniffed page, file names, and
// which pictures cost an attempt.

#include <gtest/gtest.h>

#include "core/clipping/page_clip.hpp"
#include "support/picture_fixtures.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using test::ScriptedHttpServer;
using test::ScriptedResponse;

// Gives 6 * 71 = 426 bytes of plain sentences, the running text of the pages that the tests expect
// to become articles.
std::string prose() {
  std::string out;
  for (int i = 0; i < 6; ++i) out += "The harbour master counted the ships, one by one, as the tide came in. ";
  return out;
}

class PageClip : public ::testing::Test {
 protected:
  PageClip() : site_("127.0.0.2") {
    ClipClientTestOptions options;
    options.resolve = {"site.test:" + std::to_string(site_.port()) + ":127.0.0.2"};
    options.public_addresses = {"127.0.0.2"};
    fetcher_ = clip_http_client_new(ClipLimits{}, false, options).value();
  }
  std::string url(std::string_view path) { return "http://site.test:" + std::to_string(site_.port()) + std::string(path); }
  ClipResult<ClippedPage> clip(std::string_view path, bool images = true) {
    return clip_page(fetcher_, *parse_url(url(path)), images, std::make_shared<std::atomic<bool>>(false));
  }
  // Sends a page with no type, which leaves its kind to be told from the bytes.
  ScriptedResponse untyped(std::string body) { return ScriptedResponse::ok(std::move(body), ""); }

  ScriptedHttpServer site_;
  std::shared_ptr<const ClipFetcher> fetcher_;
};

TEST_F(PageClip, BodiesByTheirTypeOrFirstBytes) {
  // The marker at the start makes this a PDF. The path ends in a slash and offers no file name, so
  // "download" is used.
  site_.enqueue(untyped("%PDF-1.7 paper"));
  auto pdf = clip("/papers/");
  ASSERT_TRUE(pdf.ok());
  const auto& file = std::get<ClippedFile>(pdf.value());
  EXPECT_EQ(file.name, "download");
  EXPECT_EQ(file.extension, "pdf");

  site_.enqueue(untyped(" \r\n<!DOCTYPE html><p>" + prose() + "</p>"));
  auto html = clip("/a.html");
  ASSERT_TRUE(html.ok());
  EXPECT_TRUE(std::holds_alternative<ClippedArticle>(html.value()));

  site_.enqueue(untyped("plain words"));
  // With neither a type nor known first bytes there is nothing to name, so the detail says
  // "unknown".
  EXPECT_EQ(clip("/x").error(), clip_failure(WebClipReason::unsupported, "unknown"));

  // The header says PNG but the bytes are a JPEG. A picture whose bytes do not bear out its type
  // is refused, and the detail repeats the type from the header.
  site_.enqueue(ScriptedResponse::ok(test::make_jpeg(4, 4), "image/png"));
  EXPECT_EQ(clip("/p.png").error(), clip_failure(WebClipReason::unsupported, "image/png"));

  site_.enqueue(ScriptedResponse::ok(test::make_png(4, 4), "image/png"));
  // The last part of the path is decoded to " boat.png", trimmed, and split into name and
  // extension.
  auto picture = clip("/pictures/%20boat.png");
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(std::get<ClippedFile>(picture.value()).name, "boat");
  EXPECT_EQ(std::get<ClippedFile>(picture.value()).extension, "png");
}

TEST_F(PageClip, ASniffedPageKeepsToThePageCap) {
  const std::string head = "<html><body><p>" + prose() + "</p>";
  // Spaces fill the page to exactly 10,485,760 bytes, the largest size allowed, and the next body
  // is one byte longer. Nothing announces these bodies as pages, so the page cap has to be applied
  // once the sniff has told the kind.
  site_.enqueue(untyped(head + std::string(10'485'760 - head.size(), ' ')));
  auto exact = clip("/exact");
  ASSERT_TRUE(exact.ok()) << static_cast<int>(exact.error().reason);
  site_.enqueue(untyped(head + std::string(10'485'761 - head.size(), ' ')));
  EXPECT_EQ(clip("/over").error(), clip_failure(WebClipReason::too_large));
}

TEST_F(PageClip, PicturesThatCostNoAttempt) {
  std::string pictures;
  // Twenty pictures with a scheme that is not fetched come first. If they counted as attempts,
  // none of the 20 would be left for the pictures after them.
  for (int i = 0; i < 20; ++i) pictures += "<img src=\"ftp://site.test/f" + std::to_string(i) + ".png\" alt=\"f\">";
  pictures += "<img src=\"relative.png\" alt=\"r\"><img src=\"http://localhost:1/l.png\" alt=\"l\">";
  pictures += "<img src=\"" + url("/last%20one.png") + "\" alt=\"w\">";
  site_.enqueue(ScriptedResponse::ok("<article><p>" + prose() + "</p><p>" + pictures + "</p></article>"));
  // Only the page and one picture are queued. Pictures are fetched in page order, so the relative
  // one gets the PNG and the last one finds the queue empty.
  site_.enqueue(ScriptedResponse::ok(test::make_png(3, 3), "image/png"));
  auto page = clip("/article");
  ASSERT_TRUE(page.ok());
  const auto& article = std::get<ClippedArticle>(page.value());
  // Relative addresses come out absolute (http, so they are fetched like the rest).
  ASSERT_EQ(article.pictures.size(), 23u);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(article.pictures[i].bytes) << i;
  EXPECT_EQ(article.pictures[20].destination, url("/relative.png"));
  EXPECT_TRUE(article.pictures[20].bytes);  // the ftp pictures took none of the 20 attempts
  EXPECT_EQ(article.pictures[21].name, "l.png");
  EXPECT_FALSE(article.pictures[21].bytes);  // a local host is never fetched
  // The name comes from the last part of the address with %20 decoded, even though the picture
  // itself never arrived.
  EXPECT_EQ(article.pictures[22].name, "last one.png");
  EXPECT_FALSE(article.pictures[22].bytes);  // answered 404
  EXPECT_EQ(site_.request_count(), 3u);       // the page, the relative picture, the last one
}

}  // namespace
}  // namespace vorin

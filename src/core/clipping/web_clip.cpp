/*
 * Carries a clip from address to stored item. The address is normalised, the page is clipped, and
 * the kind of result decides whether a note or a file is written; pasted text joins at the last
 * step and needs no fetch. Problems with the address or page come back as a failed answer, while
 * errors from writing the note or file pass through TRY as errors. The only shared state is the
 * set of test options, kept behind a mutex.
 */
#include "core/clipping/web_clip.hpp"

#include <mutex>

#include "base/log_line.hpp"
#include "core/assets/asset_operations.hpp"
#include "core/assets/asset_relative_path.hpp"
#include "core/clipping/article_text.hpp"
#include "core/clipping/clip_address.hpp"
#include "core/clipping/clip_note.hpp"
#include "core/research/front_matter_block.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/url/url.hpp"

namespace vorin {
namespace {

constexpr std::size_t kTitleLimit = 200;
// Where a clip note lies, for the links to its pictures.
constexpr std::string_view kClipNotePath = "research/note.md";

// Pictures are stored before the note, because the note's body needs the links to them. Every
// picture ends up in exactly one of the two counts, so images plus skipped equals the number of
// pictures in the article.
Result<WebClipResult> store_article(OpenProject& project, ClippedArticle article) {
  std::vector<ClipPictureLink> links;
  std::uint32_t images = 0, skipped = 0;
  for (ClipPicture& picture : article.pictures) {
    if (!picture.bytes) {
      ++skipped;
      continue;
    }
    auto stored = asset_store_bytes(project, picture.name, *picture.bytes);
    // A picture that can't be stored is logged and counted as skipped; the note is still written.
    if (!stored.ok()) {
      log_line("a web clip picture wasn't saved: " + stored.error().display());
      ++skipped;
      continue;
    }
    links.push_back({picture.destination, asset_relative_path(kClipNotePath, stored.value().asset.path)});
    ++images;
  }
  ClipNote note;
  note.title = std::move(article.title);
  note.source = std::move(article.url);
  note.byline = std::move(article.byline);
  note.site = std::move(article.site);
  note.body = normalize_line_ends(rewrite_clip_pictures(article.markdown, links));
  note.images = images;
  note.images_skipped = skipped;
  return WebClipResult{TRY(write_clip_note(project, note))};
}

// Guards g_test_options; readers take a copy under the lock, so a client being built isn't
// affected by a later change.
std::mutex g_test_options_mutex;
ClipClientTestOptions g_test_options;

ClipClientTestOptions test_options() {
  std::lock_guard lock(g_test_options_mutex);
  return g_test_options;
}

}  // namespace

void set_web_clip_test_options(ClipClientTestOptions options) {
  std::lock_guard lock(g_test_options_mutex);
  g_test_options = std::move(options);
}

Result<WebClipResult> web_clip(OpenProject& project, std::string_view url, bool images,
                               const ClipCancelFlag& cancel) {
  auto fetcher = clip_http_client_new(ClipLimits{}, true, test_options());
  if (!fetcher.ok()) return web_clip_failed(std::move(fetcher).error());
  return web_clip_with(project, fetcher.value(), url, images, cancel);
}

Result<WebClipResult> web_clip_with(OpenProject& project, const std::shared_ptr<const ClipFetcher>& fetcher,
                                    std::string_view url, bool images, const ClipCancelFlag& cancel) {
  auto address = normalize_clip_url(url);
  if (!address.ok()) return web_clip_failed(std::move(address).error());
  auto clipped = clip_page(fetcher, address.value(), images, cancel);
  if (!clipped.ok()) return web_clip_failed(std::move(clipped).error());
  // The last look at the flag. Once storing begins it is not read again, so a late cancel doesn't
  // leave pictures stored without their note.
  if (cancel && cancel->load()) return WebClipResult{WebClipFailed{WebClipReason::cancelled, std::nullopt}};
  ClippedPage page = std::move(clipped).value();
  if (auto* article = std::get_if<ClippedArticle>(&page)) return store_article(project, std::move(*article));
  if (auto* text = std::get_if<ClippedText>(&page)) {
    ClipNote note;
    note.title = std::move(text->title);
    note.source = std::move(text->url);
    note.body = normalize_line_ends(text->text);
    return WebClipResult{TRY(write_clip_note(project, note))};
  }
  // The other two kinds have returned above, so this get can't throw.
  auto& file = std::get<ClippedFile>(page);
  return WebClipResult{TRY(store_clip_file(project, file.name, file.extension, file.bytes))};
}

Result<WebClipResult> web_clip_text(OpenProject& project, std::string_view url, std::string_view title,
                                    std::string_view text) {
  // Empty or blank text is an error, not a failed answer, as no page is involved.
  if (trim_white_space(text).empty()) return AppError::invalid("the text is empty");
  ClipNote note;
  const std::string_view trimmed_url = trim_white_space(url);
  if (!trimmed_url.empty()) {
    auto address = normalize_clip_url(trimmed_url);
    // The address is optional, but one that is given must normalise; otherwise nothing is stored.
    if (!address.ok()) return web_clip_failed(std::move(address).error());
    note.source = url_serialize(address.value());
  }
  note.title = squash_spaces_limit(title, kTitleLimit);
  // The title falls back from the one given to the address's host, then to a fixed name, so the
  // note is never untitled.
  if (note.title.empty() && note.source) note.title = url_host_or_empty(*note.source);
  if (note.title.empty()) note.title = "Web clip";
  note.body = normalize_line_ends(text);
  return WebClipResult{TRY(write_clip_note(project, note))};
}

}  // namespace vorin

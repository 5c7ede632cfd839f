/*
 * Turns an HTML page into Markdown with a title, byline and site name. run_article_reader moves
 * its input into a ReaderRun on its own stack, and the new thread leaves a result or the broke
 * flag there before the join. read_article works in a fixed order: budget, parse, strip, extract,
 * convert, clean, measure. A step that fails ends it with an ArticleRefusal.
 */
#include "core/clipping/article_reader.hpp"

#include <pthread.h>

#include <cstring>
#include <memory>

#include "base/ascii.hpp"
#include "core/clipping/article_text.hpp"
#include "core/clipping/element_budget.hpp"
#include "core/research/front_matter_block.hpp"
#include "platform/html/article_extract.hpp"
#include "platform/html/html_markdown.hpp"
#include "platform/html/html_selector.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/url/url.hpp"

namespace vorin {
namespace {

constexpr std::size_t kTitleLimit = 200;
constexpr std::string_view kActiveContent =
    "iframe, frame, frameset, object, embed, applet, template, noembed, noframes, meta[http-equiv]";

bool is_script_address(std::string_view value) {
  // Trimmed and lowered first, so " JavaScript:x" is recognised as well.
  const std::string lowered = ascii_lowered(trim_white_space(value));
  return lowered.starts_with("javascript:") || lowered.starts_with("vbscript:");
}

// Embedded frames and objects go with their content; event handlers and script addresses go from every element.
void remove_active_content(HtmlDocument& document) {
  // Both selectors are parsed once, on the first call, and kept for later pages.
  static const HtmlSelector active = parse_html_selector(kActiveContent).value();
  static const HtmlSelector every = parse_html_selector("*").value();
  // Removal comes before the elements are collected, so the list holds no pointer to a node taken
  // out here.
  html_remove_matching(*document.root, active);
  std::vector<HtmlNode*> elements = html_select_all(*document.root, every);
  // The root is added by hand so that its own attributes are cleaned too.
  elements.push_back(document.root.get());
  for (HtmlNode* element : elements) {
    // Goes by the prefix instead of a list of known events: "onclick" and "OnLoad" both go.
    std::erase_if(element->attributes,
                  [](const HtmlAttribute& attribute) { return ascii_lowered(attribute.name).starts_with("on"); });
    for (std::string_view name : {"href", "src"}) {
      const auto value = html_attribute(*element, name);
      if (value && is_script_address(*value)) html_remove_attribute(*element, name);
    }
  }
}

// Each address as the address parser reads it against the page's address.
HtmlLinkResolver page_link_resolver(std::string_view address) {
  // The resolver is used after this function has returned, so it shares ownership of the parsed
  // base. When the page's address does not parse, links are read without a base and relative ones
  // yield nothing.
  auto base = std::make_shared<std::optional<Url>>(parse_url(address));
  return [base](std::string_view href) -> std::optional<std::string> {
    const Url* against = base->has_value() ? &**base : nullptr;
    auto resolved = parse_url(href, against);
    if (!resolved) return std::nullopt;
    return url_serialize(*resolved);
  };
}

struct ReaderRun {
  std::string page;
  std::string address;
  std::optional<Result<ArticlePieces, ArticleRefusal>> result;
  bool broke = false;
};

void* reader_thread(void* arg) {
  auto* run = static_cast<ReaderRun*>(arg);
  // Thread names hold 15 bytes.
  pthread_setname_np(pthread_self(), "web-clip-articl");
  // An exception that left the thread's start function would end the whole process, so it is
  // caught here and reported through the flag.
  try {
    run->result.emplace(read_article(run->page, run->address));
  } catch (...) {
    run->broke = true;
  }
  return nullptr;
}

}  // namespace

Result<ArticlePieces, ArticleRefusal> read_article(std::string_view page, std::string_view address) {
  // Runs on the raw text, before parse_html builds a tree from it.
  if (!page_within_element_budget(page)) return ArticleRefusal{"too many or too deep elements"};
  const ArticleExtractSettings settings;
  auto document = parse_html(page, settings.max_elements);
  if (!document.ok()) return ArticleRefusal{};
  remove_active_content(document.value());
  auto article = extract_article(document.value(), settings);
  if (!article.ok()) return ArticleRefusal{};

  std::string body = drop_script_links(html_to_markdown(*article->content, page_link_resolver(address)));
  body = unescape_markdown(body);
  // Trimming comes first because normalize_line_ends adds the one closing line feed. An empty body
  // becomes a single line feed, counts 0 characters and is refused below.
  body = normalize_line_ends(trim_white_space(body));
  if (counted_article_chars(body) < kMinArticleChars) return ArticleRefusal{};

  ArticlePieces pieces;
  pieces.markdown = std::move(body);
  pieces.title = squash_spaces_limit(article->title, kTitleLimit);
  if (pieces.title.empty()) pieces.title = url_host_or_empty(address);
  pieces.byline = clean_optional_text(article->byline);
  pieces.site = clean_optional_text(article->site);
  return pieces;
}

Result<ArticlePieces, ArticleRefusal> run_article_reader(std::string page, std::string address) {
  // The thread works on this local object through a pointer, so the function must not return
  // before the join once the thread has started.
  ReaderRun run{std::move(page), std::move(address), std::nullopt, false};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The pthread calls return their error number instead of setting errno. If the stack size is
  // refused, no thread is created and that number goes into the message.
  int failed = pthread_attr_setstacksize(&attributes, kArticleReaderStack);
  pthread_t thread{};
  if (failed == 0) failed = pthread_create(&thread, &attributes, reader_thread, &run);
  pthread_attr_destroy(&attributes);
  if (failed != 0) return ArticleRefusal{std::string("the reader could not start: ") + std::strerror(failed)};
  pthread_join(thread, nullptr);
  if (run.broke || !run.result) return ArticleRefusal{"the page broke the reader"};
  return std::move(*run.result);
}

}  // namespace vorin

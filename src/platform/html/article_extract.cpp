/*
 * Picks the readable part out of a parsed page and returns it as a new "div" with a title, byline
 * and site name. extract_article reads the meta data, strips scripts from the document, then runs
 * grab_article on a fresh clone of the body until a pass gives enough text or the flags are used
 * up. A pass drops hidden and unlikely nodes while collecting text blocks, spreads block scores
 * over ancestors through Scores, and clones the winner and fitting siblings into the result. Raw
 * node pointers are held during a pass, so removing a node is only sound while no later step uses
 * it.
 */
#include "platform/html/article_extract.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/utf8.hpp"
#include "platform/regex/regex.hpp"
#include "platform/unicode/collapse_white_space.hpp"

namespace vorin {
namespace {

// Bits of the flags argument. extract_article starts with all three set and clears them one by one
// in this order, so each further pass filters less.
constexpr int kStripUnlikely = 1;
constexpr int kWeightClasses = 2;
constexpr int kCleanConditionally = 4;

// Tested on class and id joined by a space; a hit in maybe_pattern overrules it. The static is
// built on the first call and reused, as in the functions below.
const Regex& unlikely_pattern() {
  static const Regex pattern = fixed_regex(
      "-ad-|ai2html|banner|breadcrumbs|combx|comment|community|cover-wrap|disqus|extra|footer|gdpr|header|legends|"
      "menu|related|remark|replies|rss|shoutbox|sidebar|skyscraper|social|sponsor|supplemental|ad-break|agegate|"
      "pagination|pager|popup|yom-remote",
      {.case_insensitive = true});
  return pattern;
}

// Rescues nodes that unlikely_pattern hits: "article-comments" contains "comment" but also
// "article", so it stays.
const Regex& maybe_pattern() {
  static const Regex pattern = fixed_regex("and|article|body|column|content|main|shadow", {.case_insensitive = true});
  return pattern;
}

// Costs 25 points in class_weight. The four "hid" forms match it only as a whole word between
// spaces, so "hidalgo" is left alone.
const Regex& negative_pattern() {
  static const Regex pattern = fixed_regex(
      "-ad-|hidden|^hid$| hid$| hid |^hid |banner|combx|comment|com-|contact|footer|gdpr|masthead|media|meta|"
      "outbrain|promo|related|scroll|share|shoutbox|sidebar|skyscraper|sponsor|shopping|tags|widget",
      {.case_insensitive = true});
  return pattern;
}

const Regex& positive_pattern() {
  static const Regex pattern = fixed_regex(
      "article|body|content|entry|hentry|h-entry|main|page|pagination|post|text|blog|story", {.case_insensitive = true});
  return pattern;
}

const Regex& byline_pattern() {
  static const Regex pattern =
      fixed_regex("byline|author|dateline|writtenby|p-author", {.case_insensitive = true});
  return pattern;
}

bool matches(const Regex& pattern, std::string_view text) { return pattern.search(lossy_utf8(text)).has_value(); }

// Makes a missing attribute and an empty one look alike. Where mere presence counts, call
// html_attribute instead.
std::string attr_or_empty(const HtmlNode& node, std::string_view name) {
  auto value = html_attribute(node, name);
  return value ? std::string(*value) : std::string();
}

// The text of a node with white-space runs made one space, trimmed.
std::string inner_text(const HtmlNode& node) { return collapse_white_space(html_text_content(node)); }

// Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx), so a
// two-byte accented letter adds 1. The text length limits in this file are in this unit.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::size_t text_length(const HtmlNode& node) { return char_count(inner_text(node)); }

// Share of the text that sits in links, with in-page "#" links counted at 0.3. For 200 characters
// holding a 50 character link and a 40 character "#" link it is (50 + 12) / 200 = 0.31. Empty text
// gives 0, which avoids a division by zero.
double link_density(const HtmlNode& node) {
  const std::size_t length = text_length(node);
  if (length == 0) return 0.0;
  double links = 0.0;
  // The cast is only needed because the helper takes a mutable node; nothing is changed here. The
  // node itself is not in the list, so a link measured on its own has density 0 unless it holds
  // further links.
  for (HtmlNode* element : html_descendant_elements(const_cast<HtmlNode&>(node))) {
    if (!element->is_element("a")) continue;
    const std::string href = attr_or_empty(*element, "href");
    const double weight = (!href.empty() && href[0] == '#') ? 0.3 : 1.0;
    links += weight * static_cast<double>(text_length(*element));
  }
  return links / static_cast<double>(length);
}

// Adds up class and id separately, so the result lies between -50 and 50. One value can hit both
// patterns: "post-footer" gives -25 + 25 = 0. Without kWeightClasses it is 0 for every node, which
// also affects clean_conditionally.
int class_weight(const HtmlNode& node, int flags) {
  if ((flags & kWeightClasses) == 0) return 0;
  int weight = 0;
  for (const char* name : {"class", "id"}) {
    const std::string value = attr_or_empty(node, name);
    if (value.empty()) continue;
    if (matches(negative_pattern(), value)) weight -= 25;
    if (matches(positive_pattern(), value)) weight += 25;
  }
  return weight;
}

// The score a candidate starts with in Scores::at, before any text block adds to it.
double tag_score(const HtmlNode& node) {
  const std::string& tag = node.name;
  if (tag == "div") return 5;
  if (tag == "pre" || tag == "td" || tag == "blockquote") return 3;
  if (tag == "address" || tag == "ol" || tag == "ul" || tag == "dl" || tag == "dd" || tag == "dt" || tag == "li" ||
      tag == "form") {
    return -3;
  }
  if (tag == "h1" || tag == "h2" || tag == "h3" || tag == "h4" || tag == "h5" || tag == "h6" || tag == "th") return -5;
  return 0;
}

bool is_hidden(const HtmlNode& node) {
  // Presence alone hides the node, since "hidden" is usually written without a value.
  if (html_attribute(node, "hidden")) return true;
  if (attr_or_empty(node, "aria-hidden") == "true") return true;
  std::string style = attr_or_empty(node, "style");
  // Removing spaces lets "display: none" and "display:none" match the same search.
  std::erase(style, ' ');
  return style.find("display:none") != std::string::npos || style.find("visibility:hidden") != std::string::npos;
}

// Looks at descendants of any depth, not just children. A "div" for which this is false is treated
// by grab_article like a paragraph; a link or image inside is enough to prevent that.
bool has_block_child(const HtmlNode& node) {
  static const std::string_view kBlocks[] = {"a",  "blockquote", "dl",    "div", "img", "ol", "p", "pre",
                                             "table", "ul", "section", "article", "figure", "h1", "h2", "h3",
                                             "h4", "h5", "h6", "header", "footer", "aside", "nav", "form"};
  for (const auto& child : node.children) {
    if (!child->is_element()) continue;
    if (std::find(std::begin(kBlocks), std::end(kBlocks), child->name) != std::end(kBlocks)) return true;
    if (has_block_child(*child)) return true;
  }
  return false;
}

// Needs both a hint in rel, itemprop, class or id and a short text of 1 to 99 characters, so that
// a large box with "author" in its class is not taken for a name.
bool looks_like_byline(const HtmlNode& node, std::string_view match_text) {
  const std::string rel = attr_or_empty(node, "rel");
  const std::string itemprop = attr_or_empty(node, "itemprop");
  if (rel != "author" && itemprop.find("author") == std::string::npos && !matches(byline_pattern(), match_text)) {
    return false;
  }
  const std::size_t length = text_length(node);
  return length > 0 && length < 100;
}

// Running scores keyed by node address, so the nodes must outlive it. The separate order list
// keeps results independent of the hash order of the map.
struct Scores {
  std::unordered_map<const HtmlNode*, double> of;
  std::vector<HtmlNode*> order;  // candidates in the order they were first scored

  // The first call for a node seeds its score from tag and class; later calls return the same
  // entry, so the seed is counted once.
  double& at(HtmlNode& node, int flags) {
    auto found = of.find(&node);
    if (found != of.end()) return found->second;
    order.push_back(&node);
    return of[&node] = tag_score(node) + class_weight(node, flags);
  }
};

// Readability's conditional clean-up: lists, tables, forms and boxes that read
// as navigation, forms or pictures rather than prose are removed from the article.
void clean_conditionally(HtmlNode& article, int flags) {
  if ((flags & kCleanConditionally) == 0) return;
  std::vector<HtmlNode*> elements = html_descendant_elements(article);
  // Deepest first, so that removing a box never leaves a removed pointer behind.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    HtmlNode& node = **it;
    const std::string& tag = node.name;
    if (tag != "form" && tag != "fieldset" && tag != "table" && tag != "ul" && tag != "ol" && tag != "div" &&
        tag != "section") {
      continue;
    }
    const int weight = class_weight(node, flags);
    // A negative class weight is enough for removal; the text and its contents are then not
    // examined.
    bool remove = weight < 0;
    if (!remove) {
      const std::string text = inner_text(node);
      std::size_t commas = std::count(text.begin(), text.end(), ',');
      // Ten or more commas are taken as a sign of prose, and the box stays whatever else it holds.
      if (commas < 10) {
        std::size_t p = 0, img = 0, li = 0, input = 0, embeds = 0;
        for (HtmlNode* child : html_descendant_elements(node)) {
          if (child->name == "p") ++p;
          else if (child->name == "img") ++img;
          else if (child->name == "li") ++li;
          else if (child->name == "input") ++input;
          else if (child->name == "video" || child->name == "audio") ++embeds;
        }
        const std::size_t length = char_count(text);
        const double density = link_density(node);
        const bool is_list = tag == "ul" || tag == "ol";
        // Any one of these removes the box. With 1 paragraph and 3 images the ratio is 0.33, below
        // 0.5, so it goes; without paragraphs that test is skipped. Link density may reach 0.2 for
        // non-lists of weight below 25, and 0.5 for anything of weight 25 or more. A single video
        // or audio element needs at least 75 characters of text beside it.
        remove = (img > 1 && p > 0 && static_cast<double>(p) / static_cast<double>(img) < 0.5) ||
                 (!is_list && li > p + 100) || (input > p / 3 + 1) ||
                 (!is_list && length < 25 && (img == 0 || img > 2) && density > 0) ||
                 (weight < 25 && density > 0.2 && !is_list) || (weight >= 25 && density > 0.5) ||
                 ((embeds == 1 && length < 75) || embeds > 1);
      }
    }
    // This destroys the node and its subtree, so the references to the node and its tag must not
    // be used afterwards.
    if (remove && node.parent != nullptr) html_remove_node(node);
  }
}

// Removes matching elements with everything below them; the root itself is not tested.
void remove_tags(HtmlNode& root, std::initializer_list<std::string_view> tags) {
  auto& children = root.children;
  for (std::size_t i = 0; i < children.size();) {
    HtmlNode& child = *children[i];
    if (child.is_element() && std::find(tags.begin(), tags.end(), child.name) != tags.end()) {
      // The next sibling moves into this index, so i is not advanced.
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (child.is_element()) remove_tags(child, tags);
    ++i;
  }
}

// Nearest first: index 0 is the parent. The score dividers in grab_article depend on this order.
std::vector<HtmlNode*> ancestors_of(HtmlNode& node, std::size_t levels) {
  std::vector<HtmlNode*> out;
  for (HtmlNode* up = node.parent; up != nullptr && out.size() < levels; up = up->parent) out.push_back(up);
  return out;
}

// The length is measured after all clean-up; extract_article compares passes by it.
struct Attempt {
  std::unique_ptr<HtmlNode> content;
  std::size_t length = 0;
};

// One pass over a copy of the page's body.
Attempt grab_article(HtmlNode& body, int flags, const ArticleExtractSettings& settings,
                     std::optional<std::string>& byline) {
  std::vector<HtmlNode*> to_score;
  // Walk in document order; a removed node's subtree is never visited.
  std::vector<HtmlNode*> pending;
  // Pushed in reverse so that the stack pops the first child first. The body itself is neither
  // tested nor removed.
  for (auto it = body.children.rbegin(); it != body.children.rend(); ++it) {
    if ((*it)->is_element()) pending.push_back(it->get());
  }
  while (!pending.empty()) {
    HtmlNode* node = pending.back();
    pending.pop_back();
    const std::string match_text = attr_or_empty(*node, "class") + " " + attr_or_empty(*node, "id");
    if (is_hidden(*node)) {
      // The node is destroyed here, so the loop must go on at once. Its descendants were not yet
      // pushed, and the siblings still pending keep their addresses, so no stored pointer is left
      // dangling.
      html_remove_node(*node);
      continue;
    }
    // Only the first match is taken and cut from the text. If the caller already passes a byline,
    // such elements stay in the article.
    if (!byline && looks_like_byline(*node, match_text)) {
      byline = inner_text(*node);
      html_remove_node(*node);
      continue;
    }
    if ((flags & kStripUnlikely) != 0 && node->name != "body" && node->name != "a" && node->name != "article" &&
        matches(unlikely_pattern(), match_text) && !matches(maybe_pattern(), match_text)) {
      html_remove_node(*node);
      continue;
    }
    const std::string& tag = node->name;
    if (tag == "section" || tag == "h2" || tag == "h3" || tag == "h4" || tag == "h5" || tag == "h6" || tag == "p" ||
        tag == "td" || tag == "pre") {
      to_score.push_back(node);
    } else if (tag == "div" && !has_block_child(*node)) {
      to_score.push_back(node);
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
      if ((*it)->is_element()) pending.push_back(it->get());
    }
  }

  Scores scores;
  for (HtmlNode* node : to_score) {
    const std::string text = inner_text(*node);
    const std::size_t length = char_count(text);
    // Blocks under 25 characters, such as captions or buttons, give no score to their ancestors.
    if (length < 25) continue;
    const std::vector<HtmlNode*> ancestors = ancestors_of(*node, 5);
    if (ancestors.empty()) continue;
    // One point for the block, one per comma, and one per full 100 characters up to 3. A block of
    // 250 characters with 3 commas gives 1 + 3 + 2 = 6.
    double content_score = 1.0 + static_cast<double>(std::count(text.begin(), text.end(), ','));
    content_score += static_cast<double>(std::min<std::size_t>(length / 100, 3));
    for (std::size_t level = 0; level < ancestors.size(); ++level) {
      HtmlNode& ancestor = *ancestors[level];
      if (ancestor.parent == nullptr && &ancestor != &body) continue;
      // Dividers are 1, 2, 6, 9 and 12 from the parent upwards, so a block worth 6 adds 6 to its
      // parent, 3 to the grandparent and 1 to the next. Close containers thus win over the page's
      // outer boxes.
      const double divider = level == 0 ? 1.0 : level == 1 ? 2.0 : static_cast<double>(level) * 3.0;
      scores.at(ancestor, flags) += content_score / divider;
    }
  }

  std::vector<std::pair<HtmlNode*, double>> top;
  for (HtmlNode* candidate : scores.order) {
    double score = scores.of[candidate];
    // A score of 40 with link density 0.25 becomes 30. With a floor of zero or more, negative
    // scores are left alone; scaling would move them up towards zero.
    if (score > settings.link_density_score_floor) score *= 1.0 - link_density(*candidate);
    // Stored back because the sibling comparison below must use scaled scores too.
    scores.of[candidate] = score;
    top.emplace_back(candidate, score);
  }
  // Stable, so that on equal scores the candidate scored first wins.
  std::stable_sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (top.size() > settings.top_candidates) top.resize(settings.top_candidates);

  auto content = std::make_unique<HtmlNode>();
  content->name = "div";
  // Without a better candidate the whole body is used. Its children are cloned rather than the
  // body, so the result holds no "body" element.
  if (top.empty() || top.front().first == &body) {
    for (const auto& child : body.children) {
      content->children.push_back(html_clone(*child));
      content->children.back()->parent = content.get();
    }
  } else {
    HtmlNode* best = top.front().first;
    const double best_score = top.front().second;
    // Where the other strong candidates share an ancestor with the best, that ancestor is the article.
    std::vector<std::vector<HtmlNode*>> alternatives;
    for (std::size_t i = 1; i < top.size(); ++i) {
      // For a best score of 40, others count from 30 upwards.
      if (best_score > 0 && top[i].second / best_score >= 0.75) alternatives.push_back(ancestors_of(*top[i].first, 64));
    }
    if (alternatives.size() >= 3) {
      // Climbs from the nearest ancestor, so the smallest box shared with three strong candidates
      // is chosen, and stops below the body.
      for (HtmlNode* up = best->parent; up != nullptr && up != &body; up = up->parent) {
        const auto holding = std::count_if(alternatives.begin(), alternatives.end(), [&](const auto& list) {
          return std::find(list.begin(), list.end(), up) != list.end();
        });
        if (holding >= 3) {
          best = up;
          break;
        }
      }
    }
    // While the best node is its parent's only child element, move up; otherwise there would be no
    // siblings to join. Text nodes are not counted.
    while (best->parent != nullptr && best->parent != &body &&
           std::count_if(best->parent->children.begin(), best->parent->children.end(),
                         [](const auto& c) { return c->is_element(); }) == 1) {
      best = best->parent;
    }
    // After climbing, the node may never have been scored; the original best score then stands in.
    const double score_of_best = scores.of.count(best) != 0 ? scores.of[best] : best_score;
    // A best score of 60 asks 12 of a sibling; one of 30 asks 10, as the minimum applies.
    const double threshold = std::max(10.0, score_of_best * 0.2);
    const std::string best_class = attr_or_empty(*best, "class");
    HtmlNode* parent = best->parent;
    std::vector<const HtmlNode*> joined;
    if (parent == nullptr) {
      joined.push_back(best);
    } else {
      for (const auto& sibling : parent->children) {
        if (!sibling->is_element()) continue;
        bool append = sibling.get() == best;
        if (!append) {
          double bonus = 0.0;
          // Sharing the best node's class is worth as much as the 20% threshold itself, so with a
          // best score of 50 or more a scored sibling then needs only 0.
          if (!best_class.empty() && attr_or_empty(*sibling, "class") == best_class) bonus += score_of_best * 0.2;
          const auto scored = scores.of.find(sibling.get());
          if (scored != scores.of.end() && scored->second + bonus >= threshold) append = true;
          // Paragraphs can also join on their text alone: longer ones with few links, or short
          // ones without links that contain a sentence end.
          if (!append && sibling->name == "p") {
            const double density = link_density(*sibling);
            const std::string text = inner_text(*sibling);
            const std::size_t length = char_count(text);
            if (length > 80 && density < 0.25) append = true;
            else if (length > 0 && length < 80 && density == 0.0 &&
                     (text.find(". ") != std::string::npos || text.ends_with('.'))) {
              append = true;
            }
          }
        }
        if (append) joined.push_back(sibling.get());
      }
    }
    // Clones are needed because the nodes belong to the body copy, which the caller discards after
    // the pass.
    for (const HtmlNode* node : joined) {
      content->children.push_back(html_clone(*node));
      content->children.back()->parent = content.get();
    }
  }
  // Done on the clone after scoring, so these elements still counted towards scores, while the
  // clean-up below no longer sees them.
  remove_tags(*content, {"script", "style", "noscript", "link", "footer", "aside", "nav", "form", "input",
                         "textarea", "select", "button", "object", "embed", "iframe", "svg"});
  clean_conditionally(*content, flags);
  Attempt attempt;
  attempt.length = text_length(*content);
  attempt.content = std::move(content);
  return attempt;
}

// The keys are in order of preference: an earlier key found anywhere in the page beats a later one
// that stands before it. Names are lowercased before comparing, so keys must be lowercase. Empty
// values are passed over.
std::optional<std::string> meta_content(HtmlNode& root, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    for (HtmlNode* node : html_descendant_elements(root)) {
      if (!node->is_element("meta")) continue;
      std::string name = attr_or_empty(*node, "property");
      if (name.empty()) name = attr_or_empty(*node, "name");
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name != key) continue;
      const std::string value = collapse_white_space(attr_or_empty(*node, "content"));
      if (!value.empty()) return value;
    }
  }
  return std::nullopt;
}

// Splits at plain spaces only, so it expects text whose white space is already collapsed.
std::size_t word_count(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (char c : text) {
    const bool space = c == ' ';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

// The document title, less a site name after a separator when enough words stay.
std::string document_title(HtmlNode& root) {
  HtmlNode* title_element = html_find_first(root, "title");
  const std::string title = title_element ? inner_text(*title_element) : std::string();
  // The first separator in this list that occurs decides, split at its last occurrence. "How to
  // bake bread | Site" gives the head; "News | How to bake bread" gives the tail, as one word is
  // too few. "Home | Site" stays whole.
  for (std::string_view separator : {" | ", " - ", " \u2013 ", " \u2014 ", " \\ ", " / ", " > ", " \u00bb "}) {
    const std::size_t at = title.rfind(separator);
    if (at == std::string::npos) continue;
    std::string head = title.substr(0, at);
    if (word_count(head) >= 3) return head;
    std::string tail = title.substr(at + separator.size());
    if (word_count(tail) >= 3) return tail;
    break;
  }
  if (title.empty()) {
    std::vector<HtmlNode*> headings;
    for (HtmlNode* node : html_descendant_elements(root)) {
      if (node->is_element("h1")) headings.push_back(node);
    }
    // A heading stands in for a missing title only if it is the page's sole "h1"; with several
    // there is no telling which one names the page.
    if (headings.size() == 1) return inner_text(*headings.front());
  }
  return title;
}

}  // namespace

// The parent of each cloned child must be set to the new node, or climbing from it would lead back
// into the source tree. Recursion is as deep as the tree.
std::unique_ptr<HtmlNode> html_clone(const HtmlNode& node) {
  auto copy = std::make_unique<HtmlNode>();
  copy->kind = node.kind;
  copy->name = node.name;
  copy->text = node.text;
  copy->attributes = node.attributes;
  copy->children.reserve(node.children.size());
  for (const auto& child : node.children) {
    copy->children.push_back(html_clone(*child));
    copy->children.back()->parent = copy.get();
  }
  return copy;
}

Result<ExtractedArticle> extract_article(HtmlDocument& document, const ArticleExtractSettings& settings) {
  HtmlNode& root = *document.root;
  ExtractedArticle out;
  std::optional<std::string> meta_title = meta_content(root, {"og:title", "twitter:title", "dc.title", "title"});
  out.title = meta_title ? *meta_title : document_title(root);
  out.site = meta_content(root, {"og:site_name"});
  std::optional<std::string> byline = meta_content(root, {"author", "dc.creator", "article:author"});
  // A link to a profile is not a name; dropping it lets grab_article look for a byline in the
  // page.
  if (byline && (byline->starts_with("http://") || byline->starts_with("https://"))) byline.reset();

  // Script and style contents are text nodes, so they would otherwise count as page text in
  // lengths and scores.
  remove_tags(root, {"script", "style", "noscript", "template"});
  HtmlNode* body = html_find_first(root, "body");
  if (body == nullptr) return AppError::not_found("the page has no body");

  Attempt best;
  int flags = kStripUnlikely | kWeightClasses | kCleanConditionally;
  for (int step = 0;; ++step) {
    // Each pass removes nodes from its tree, so it must start from an untouched copy to bring back
    // what a stricter pass dropped.
    std::unique_ptr<HtmlNode> copy = html_clone(*body);
    std::optional<std::string> found_byline = byline;
    Attempt attempt = grab_article(*copy, flags, settings, found_byline);
    if (attempt.length >= settings.char_threshold) {
      best = std::move(attempt);
      byline = found_byline;
      break;
    }
    // Only a strictly longer text replaces the best, so on a tie the stricter pass is kept. The
    // first attempt is stored even when empty.
    if (!best.content || attempt.length > best.length) {
      best = std::move(attempt);
      if (!byline) byline = found_byline;
    }
    // Steps 0 to 2 each clear one flag and step 3 runs without any, so there are at most four
    // passes.
    if (step == 0) flags &= ~kStripUnlikely;
    else if (step == 1) flags &= ~kWeightClasses;
    else if (step == 2) flags &= ~kCleanConditionally;
    else break;
  }
  if (!best.content || best.length == 0) return AppError::not_found("the page has no article");
  out.byline = byline;
  out.content = std::move(best.content);
  return out;
}

}  // namespace vorin

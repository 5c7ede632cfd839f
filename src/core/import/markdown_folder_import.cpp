/*
 * Reads a folder of Markdown files into an ImportedTree of nodes, pictures and issues, and only
 * reads from the source. read_markdown_folder makes two passes that share one MdImport:
 * md_import_scan counts the Markdown files and indexes the pictures, then md_import_tree builds
 * the nodes. The scan has to come first, since progress needs the total and wiki embeds are looked
 * up in the index. Each file is decoded, split from its front matter, given a title and has its
 * picture links replaced by placeholders. A file that can't be used becomes an issue and the
 * import goes on, while a folder that can't be listed ends it with an error.
 */
#include "core/import/markdown_folder_import.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "base/utf8.hpp"
#include "core/assets/image_links.hpp"
#include "core/files/path_component.hpp"
#include "core/import/import_file_reads.hpp"
#include "core/import/import_names.hpp"
#include "core/import/import_pictures.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/text/natural_order.hpp"
#include "platform/encoding/text_encoding.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

constexpr std::uint64_t kMiB = 1'048'576;

// One folder's content, sorted by name. Links are kept apart so that they can be reported without
// being followed.
struct Listing {
  std::vector<FsEntry> entries;
  std::vector<FsEntry> links;
};

struct MdImport {
  ProjectFs& fs;
  Path root;
  ImportProgressFn progress;
  std::uint32_t done = 0;
  std::uint32_t total = 0;
  // Lowercased file name to the paths that have it, relative to the root: "art/Map.PNG" is found
  // under "map.png". Filled by md_import_scan.
  std::map<std::string, std::vector<std::string>> picture_index;
  ImportPictures pictures;
  ImportIssues issues;
};

// An empty prefix stands for the import root, so paths directly below it get no leading slash.
std::string join_import_path(std::string_view prefix, std::string_view name) {
  return prefix.empty() ? std::string(name) : std::string(prefix) + "/" + std::string(name);
}

Path absolute_of(const MdImport& run, std::string_view rel) {
  return rel.empty() ? run.root : run.root / std::string(rel);
}

Result<Listing> import_list_folder(MdImport& run, std::string_view rel) {
  const Path folder = absolute_of(run, rel);
  auto listed = run.fs.list_dir(folder);
  if (!listed.ok()) return AppError::io(folder.string(), std::move(listed).error());
  Listing listing;
  for (FsEntry& entry : *listed) {
    // Names that start with a dot are dropped without an issue, folders included, so nothing below
    // them is imported or indexed.
    if (entry.name.starts_with(".")) continue;
    auto link = run.fs.is_link(folder / entry.name);
    // An entry whose link status can't be read counts as a link: it is reported and not entered.
    if (!link.ok() || link.value()) {
      listing.links.push_back(std::move(entry));
    } else {
      listing.entries.push_back(std::move(entry));
    }
  }
  // This order becomes the order of the nodes in the manuscript; the order list_dir answers in
  // plays no part.
  const auto by_name = [](const FsEntry& a, const FsEntry& b) { return natural_cmp_folded(a.name, b.name) < 0; };
  std::sort(listing.entries.begin(), listing.entries.end(), by_name);
  std::sort(listing.links.begin(), listing.links.end(), by_name);
  return listing;
}

// Counts the Markdown files and indexes the pictures of the whole tree.
Status md_import_scan(MdImport& run) {
  std::vector<std::string> folders{""};
  while (!folders.empty()) {
    const std::string rel = std::move(folders.back());
    folders.pop_back();
    const Listing listing = TRY(import_list_folder(run, rel));
    // Pushed in reverse so that folders are visited in listing order.
    for (auto entry = listing.entries.rbegin(); entry != listing.entries.rend(); ++entry) {
      const std::string path = join_import_path(rel, entry->name);
      if (entry->is_dir) {
        folders.push_back(path);
      }
    }
    for (const FsEntry& entry : listing.entries) {
      if (entry.is_dir) continue;
      // A folder with Markdown anywhere below it gets a node, so md_import_tree comes to every
      // file counted here and `done` ends at `total` if the source stays unchanged.
      if (is_markdown_name(entry.name)) ++run.total;
      if (is_picture_name(entry.name)) {
        // Pictures in different folders can share a name: all paths are kept, and
        // replace_wiki_pictures chooses among them.
        run.picture_index[to_lower_full(entry.name)].push_back(join_import_path(rel, entry.name));
      }
    }
  }
  return {};
}

void md_import_skip_links(MdImport& run, std::string_view rel, const Listing& listing) {
  for (const FsEntry& link : listing.links) {
    push_import_issue(run.issues, ImportIssueKind::skipped, join_import_path(rel, link.name), "link");
  }
}

// Answers whether there is a Markdown file at any depth below `rel`, stopping at the first. A
// folder that can't be listed is passed over here, because the pass that follows lists it again
// and returns the error.
bool md_import_count(MdImport& run, std::string_view rel) {
  std::vector<std::string> folders{std::string(rel)};
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    auto listing = import_list_folder(run, folder);
    if (!listing.ok()) continue;
    for (const FsEntry& entry : listing->entries) {
      if (entry.is_dir) {
        folders.push_back(join_import_path(folder, entry.name));
      } else if (is_markdown_name(entry.name)) {
        return true;
      }
    }
  }
  return false;
}

// Handles a subtree without Markdown: it makes no nodes and only reports links and other files as
// skipped. Pictures get no issue, since a document elsewhere may still use them through the index
// or a relative link.
Status md_import_walk(MdImport& run, std::string_view rel) {
  std::vector<std::string> folders{std::string(rel)};
  while (!folders.empty()) {
    const std::string folder = std::move(folders.back());
    folders.pop_back();
    const Listing listing = TRY(import_list_folder(run, folder));
    md_import_skip_links(run, folder, listing);
    for (auto entry = listing.entries.rbegin(); entry != listing.entries.rend(); ++entry) {
      if (entry->is_dir) folders.push_back(join_import_path(folder, entry->name));
    }
    for (const FsEntry& entry : listing.entries) {
      if (!entry.is_dir && !is_picture_name(entry.name)) {
        push_import_issue(run.issues, ImportIssueKind::skipped, join_import_path(folder, entry.name),
                          lower_extension(entry.name));
      }
    }
  }
  return {};
}

// Null, blank text and anything but a scalar give none. Booleans come out as "true" or "false";
// other scalars keep their written text, so a title of 007 stays "007" and isn't turned into a
// number.
std::optional<std::string> value_text(const YamlNode& node) {
  if (!node.is_scalar()) return std::nullopt;
  const YamlScalarValue value = resolve_scalar(node);
  if (value.type == YamlScalarType::Null) return std::nullopt;
  if (value.type == YamlScalarType::Bool) return std::string(value.boolean ? "true" : "false");
  std::string text(trim_white_space(node.text));
  if (text.empty()) return std::nullopt;
  return text;
}

// Strips the "#" of a tag and the space on both sides of it: " # draft" becomes "draft". Repeats
// are found by exact comparison, so "Draft" and "draft" are both kept.
void add_keyword(DocMeta& meta, std::string_view piece) {
  std::string_view trimmed = trim_white_space(piece);
  while (trimmed.starts_with('#')) trimmed.remove_prefix(1);
  trimmed = trim_white_space(trimmed);
  if (trimmed.empty()) return;
  if (std::find(meta.keywords.begin(), meta.keywords.end(), trimmed) != meta.keywords.end()) return;
  meta.keywords.emplace_back(trimmed);
}

// A body that opens with its own title as a top-level heading would print the title twice
// where the compile sets each scene's title: that heading gives way to the title it repeats.
void drop_title_heading(std::string& body, std::string_view title) {
  if (!body.starts_with("# ")) return;
  const std::size_t end = body.find('\n');
  // For "# Dawn\n\nText" the newline is at 6, so the heading is the 4 characters "Dawn". With that
  // title the erase takes 8 characters, blank line included, and leaves "Text".
  const std::string_view heading =
      std::string_view(body).substr(2, end == std::string::npos ? std::string::npos : end - 2);
  if (trim_white_space(heading) != trim_white_space(title)) return;
  std::size_t next = end == std::string::npos ? body.size() : end + 1;
  while (next < body.size() && body[next] == '\n') ++next;
  body.erase(0, next);
}

// The front-matter keys onto the document's metadata; the title candidate.
std::optional<std::string> read_front_matter_keys(const YamlNode& mapping, DocMeta& meta) {
  std::optional<std::string> title;
  bool synopsis_set = false;
  for (const YamlEntry& entry : mapping.entries) {
    if (!entry.key.is_scalar()) continue;
    const std::string& key = entry.key.text;
    if (key == "title") {
      title = value_text(entry.value);
    } else if (key == "label") {
      meta.label = value_text(entry.value);
    } else if (key == "status") {
      meta.status = value_text(entry.value);
    } else if (key == "summary" || key == "synopsis" || key == "description") {
      // The first of the three keys in the file decides, even when its value is empty; later ones
      // are ignored.
      if (!synopsis_set) {
        meta.synopsis = value_text(entry.value);
        synopsis_set = true;
      }
    } else if (key == "tags" || key == "keywords") {
      if (entry.value.is_sequence()) {
        for (const YamlNode& item : entry.value.items) {
          if (auto text = value_text(item)) add_keyword(meta, *text);
        }
      } else if (auto text = value_text(entry.value)) {
        // "forest, #night,, forest" gives the keywords "forest" and "night": add_keyword drops the
        // empty piece and the repeat. Items of a YAML sequence are not split at commas.
        std::string_view rest = *text;
        while (true) {
          const std::size_t comma = rest.find(',');
          add_keyword(meta, rest.substr(0, comma));
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
      }
    } else if (key == "id" || key == "trashed_from") {
      // Ids are the new project's own.
    } else if (key == "target") {
      // The project's own key: taken when it is a word count, never written twice.
      const PlainValue value = plain_value_from_yaml(entry.value);
      // The range is checked before the cast, which would otherwise wrap a negative or too large
      // number into a wrong target. A value that fails is dropped and doesn't go to `kept`.
      if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= UINT32_MAX) {
        meta.target = static_cast<std::uint32_t>(value.get<std::int64_t>());
      }
    } else if (key == "meta") {
      const PlainValue value = plain_value_from_yaml(entry.value);
      if (value.is_object()) {
        for (const auto& [field, field_value] : value.items()) meta.meta[field] = field_value;
      }
    } else {
      // Keys without a meaning here are stored under their own name, so the source's front matter
      // isn't lost.
      meta.kept[key] = plain_value_from_yaml(entry.value);
    }
  }
  return title;
}

// Percent-decoded when every "%" starts an escape and the result is UTF-8.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // One bad escape returns the whole text as written, including escapes already decoded:
    // "my%20map%.png" stays unchanged, while "my%20map.png" becomes "my map.png".
    if (i + 2 >= text.size()) return std::string(text);
    const int high = hex(text[i + 1]);
    const int low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::string(text);
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Escapes can spell bytes that aren't UTF-8: "%E9.png" is therefore returned undecoded.
  return is_valid_utf8(out) ? out : std::string(text);
}

bool has_scheme(std::string_view destination) {
  for (char c : destination) {
    if (c == ':') return true;
    if (!(is_ascii_alnum(c) || c == '+' || c == '.' || c == '-')) return false;
  }
  return false;
}

std::string folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// Joins `destination` to `folder` and answers a path relative to the import root, or none when it
// climbs above the root or ends at the root itself. From "part/one", "../img/./map.png" drops
// "one", skips "." and gives "part/img/map.png".
std::optional<std::string> resolve_against(std::string_view folder, std::string_view destination) {
  std::vector<std::string> steps;
  const auto push_steps = [&](std::string_view path, bool check) -> bool {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string_view::npos) slash = path.size();
      const std::string_view step = path.substr(start, slash - start);
      start = slash + 1;
      if (step.empty() || step == ".") continue;
      if (step == "..") {
        if (steps.empty()) return false;
        steps.pop_back();
        continue;
      }
      // Only the destination is checked: the folder's steps are names that came from the listing.
      if (check && !is_plain_path_component(step, true)) return false;
      steps.emplace_back(step);
    }
    return true;
  };
  if (!push_steps(folder, false) || !push_steps(destination, true) || steps.empty()) return std::nullopt;
  std::string out;
  for (const std::string& step : steps) out = join_import_path(out, step);
  return out;
}

// Reads a picture, queues it in `run.pictures` and answers the placeholder for it. Each failure
// adds one issue for `doc` and answers none, upon which the callers leave the written link in the
// text.
std::optional<std::string> import_linked_picture(MdImport& run, std::string_view doc, const std::string& path,
                                                 std::string_view alt, std::string_view written) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    steps.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // Paths from the picture index reach this point without resolve_against, so the steps are
  // checked here for both callers.
  for (const std::string& step : steps) {
    if (!is_plain_path_component(step, true)) {
      push_import_issue(run.issues, ImportIssueKind::image_missing, doc, std::string(written));
      return std::nullopt;
    }
  }
  // The listing doesn't enter links, and a written path mustn't lead through one either; such a
  // picture is reported as missing.
  if (path_crosses_link(run.fs, run.root, steps)) {
    push_import_issue(run.issues, ImportIssueKind::image_missing, doc, std::string(written));
    return std::nullopt;
  }
  auto read = read_text_fallible(run.fs, run.root / path, kMaxImportedPictureBytes);
  if (!read.ok()) {
    push_import_issue(run.issues, ImportIssueKind::image_missing, doc, std::string(written));
    return std::nullopt;
  }
  // A read that succeeds without content means the file is over the limit, which gets its own kind
  // of issue.
  if (!read.value()) {
    push_import_issue(run.issues, ImportIssueKind::too_large, doc, std::string(written));
    return std::nullopt;
  }
  // The placeholder has to use the name answered here, not the file's own, since that is the name
  // the picture is stored under.
  auto stored = add_import_picture(run.pictures, steps.back(), **read);
  if (!stored.ok()) {
    push_import_issue(run.issues, ImportIssueKind::image_unsupported, doc,
                      std::string(written) + ": " + stored.error().display());
    return std::nullopt;
  }
  return picture_placeholder(alt, *stored);
}

void replace_markdown_pictures(MdImport& run, std::string_view doc, std::string& body) {
  const std::vector<ImageLink> links = image_links_in_text(body);
  // Goes from the last link to the first: a replacement changes the length of the body, and only
  // the positions before it stay valid.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    std::string_view destination = link->destination;
    // A query or fragment isn't part of the file name: "map.png#wide" reads "map.png". The cut
    // comes before decoding, so a "#" written as "%23" stays in the name.
    destination = destination.substr(0, destination.find_first_of("?#"));
    // Web addresses, absolute paths and bare fragments stay in the text as they are, without an
    // issue.
    if (destination.empty() || destination.starts_with('/') || has_scheme(destination)) continue;
    const std::string decoded = percent_decoded(destination);
    const std::optional<std::string> resolved = resolve_against(folder_of(doc), decoded);
    if (!resolved) {
      push_import_issue(run.issues, ImportIssueKind::image_missing, doc, link->destination);
      continue;
    }
    if (auto markdown = import_linked_picture(run, doc, *resolved, link->alt, link->destination)) {
      body.replace(link->start, link->end - link->start, *markdown);
    }
  }
}

// "300" and "300x200" set a display size and are no alt text. An empty alias passes too, which
// leaves the alt text empty.
bool is_size_alias(std::string_view alias) {
  for (char c : alias) {
    if (!((c >= '0' && c <= '9') || c == 'x')) return false;
  }
  return true;
}

void replace_wiki_pictures(MdImport& run, std::string_view doc, std::string& body) {
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = body.find("![[", pos);
    if (open == std::string::npos) return;
    const std::size_t close = body.find("]]", open + 3);
    if (close == std::string::npos) return;
    // Set past the embed up front, so each `continue` below leaves it untouched and moves on.
    pos = close + 2;
    const std::string inner = body.substr(open + 3, close - open - 3);
    if (inner.find('\n') != std::string::npos) continue;
    // "![[Map.png|300]]" splits into the target "Map.png" and the alias "300"; without a bar the
    // whole inner text is the target.
    const std::size_t bar = inner.find('|');
    const std::string target(trim_white_space(std::string_view(inner).substr(0, bar)));
    const std::string alias =
        bar == std::string::npos ? std::string() : std::string(trim_white_space(std::string_view(inner).substr(bar + 1)));
    // Embeds of anything but a picture, such as another note, stay as written.
    if (!is_picture_name(target)) continue;
    const std::size_t slash = target.rfind('/');
    // Only the file name is looked up, in lower case like the index keys: "art/Map.png" searches
    // for "map.png", and the written folder has no say in the choice.
    const std::string key = to_lower_full(slash == std::string::npos ? target : target.substr(slash + 1));
    const auto found = run.picture_index.find(key);
    if (found == run.picture_index.end()) {
      push_import_issue(run.issues, ImportIssueKind::image_missing, doc, target);
      continue;
    }
    const std::string doc_folder = folder_of(doc);
    // The candidate in the folder nearest to the document wins. The strict comparison keeps the
    // first one in scan order when distances are equal.
    const std::string* best = &found->second.front();
    std::size_t best_distance = folder_distance(folder_of(*best), doc_folder);
    for (const std::string& candidate : found->second) {
      const std::size_t distance = folder_distance(folder_of(candidate), doc_folder);
      if (distance < best_distance) {
        best = &candidate;
        best_distance = distance;
      }
    }
    std::string alt;
    if (!is_size_alias(alias)) {
      for (char c : alias) {
        // Brackets and backslashes are escaped, because a bare "]" would end the alt text of the
        // Markdown image: "a]b" becomes "a\]b".
        if (c == '\\' || c == '[' || c == ']') alt += '\\';
        alt += c;
      }
    }
    const std::string written = body.substr(open, close + 2 - open);
    if (auto markdown = import_linked_picture(run, doc, *best, alt, written)) {
      body.replace(open, close + 2 - open, *markdown);
      // Continues behind the inserted text, whose length differs from the embed's, so the
      // placeholder isn't searched again.
      pos = open + markdown->size();
    }
  }
}

// Counts links that open and close on one line and leaves out embeds: "[[a]] ![[b]] [[c]]" gives
// 2. The links stay in the body; the count is only for the issue.
std::size_t count_wiki_links(std::string_view body) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = body.find("[[", pos);
    if (open == std::string_view::npos) return count;
    const std::size_t close = body.find("]]", open + 2);
    if (close == std::string_view::npos) return count;
    const bool embed = open > 0 && body[open - 1] == '!';
    if (!embed && body.substr(open + 2, close - open - 2).find('\n') == std::string_view::npos) ++count;
    pos = close + 2;
  }
}

// Answers none, with an issue, when the file is too large or can't be read; the caller then just
// goes on without a node for it.
std::optional<ImportedNode> md_import_file(MdImport& run, std::string_view rel, const FsEntry& entry) {
  const std::string item(rel);
  // The listed size spares reading a file that is too large. The read below has the same limit,
  // since the file can have grown in the meantime.
  if (entry.len > kMaxImportedMarkdownBytes) {
    push_import_issue(run.issues, ImportIssueKind::too_large, item, std::to_string(entry.len / kMiB) + " MB");
    return std::nullopt;
  }
  auto read = read_text_fallible(run.fs, run.root / item, kMaxImportedMarkdownBytes);
  if (!read.ok()) {
    push_import_issue(run.issues, ImportIssueKind::unreadable, item, read.error().text);
    return std::nullopt;
  }
  if (!read.value()) {
    // The size isn't known here, so the issue names the limit. It is fixed text and has to be
    // changed together with kMaxImportedMarkdownBytes.
    push_import_issue(run.issues, ImportIssueKind::too_large, item, "10 MB");
    return std::nullopt;
  }
  DecodedMarkdown decoded = decode_markdown_bytes(**read);
  if (decoded.encoding) push_import_issue(run.issues, ImportIssueKind::encoding, item, decoded.encoding);
  std::string text;
  text.reserve(decoded.text.size());
  // Turns "\r\n" and a lone "\r" into "\n": "a\r\nb\rc" becomes "a\nb\nc". The fence, heading and
  // embed searches that follow look only for "\n".
  for (std::size_t i = 0; i < decoded.text.size(); ++i) {
    if (decoded.text[i] == '\r') {
      text += '\n';
      if (i + 1 < decoded.text.size() && decoded.text[i + 1] == '\n') ++i;
    } else {
      text += decoded.text[i];
    }
  }

  ImportedNode node;
  std::optional<std::string> title;
  // The body starts as the whole text and loses the fenced block only where that block was
  // understood. YAML that doesn't parse, or is a list or plain text, remains visible in the
  // document.
  std::string body = text;
  if (auto fences = split_import_front_matter(text)) {
    auto yaml = read_yaml(fences->yaml);
    if (!yaml.ok()) {
      push_import_issue(run.issues, ImportIssueKind::malformed, item, "the frontmatter doesn't parse: kept in the text");
    } else if (yaml->is_mapping()) {
      title = read_front_matter_keys(*yaml, node.meta);
      // An empty block is still front matter: it has no keys to read but is removed from the body.
      body = text.substr(fences->body_start);
    } else if (yaml->is_scalar() && resolve_scalar(*yaml).type == YamlScalarType::Null) {
      body = text.substr(fences->body_start);
    }
  }
  if (title && !trim_white_space(*title).empty()) {
    node.title = *title;
  } else {
    // Without a usable title the file name serves, less its extension. The dot is sure to exist,
    // since is_markdown_name accepted the name.
    const std::size_t dot = entry.name.rfind('.');
    node.title = strip_order_prefix(std::string_view(entry.name).substr(0, dot));
  }
  // Leading blank lines go first, because drop_title_heading looks only at the very start of the
  // body. A body of newlines alone becomes empty.
  const std::size_t first = body.find_first_not_of('\n');
  body.erase(0, first == std::string::npos ? body.size() : first);
  drop_title_heading(body, node.title);
  replace_markdown_pictures(run, item, body);
  replace_wiki_pictures(run, item, body);
  if (const std::size_t links = count_wiki_links(body); links > 0) {
    push_import_issue(run.issues, ImportIssueKind::wiki_links, item, std::to_string(links));
  }
  node.body = std::move(body);
  node.is_document = true;
  return node;
}

// The import pass, one folder at a time on an explicit stack.
Result<std::vector<ImportedNode>> md_import_tree(MdImport& run) {
  // A folder being read: its listing, the position in it and the nodes made so far. `title` is
  // unused at the root, which gets no node of its own.
  struct Level {
    std::string rel;
    Listing listing;
    std::size_t next = 0;
    std::vector<ImportedNode> nodes;
    std::string title;
  };
  std::vector<Level> stack;
  {
    Listing listing = TRY(import_list_folder(run, ""));
    md_import_skip_links(run, "", listing);
    stack.push_back(Level{"", std::move(listing)});
  }
  while (true) {
    Level& top = stack.back();
    if (top.next == top.listing.entries.size()) {
      // The root is done: its nodes are the result, without a folder around them.
      if (stack.size() == 1) return std::move(top.nodes);
      ImportedNode folder;
      folder.title = std::move(top.title);
      folder.children = std::move(top.nodes);
      folder.is_document = false;
      // The finished folder takes title and nodes out of `top` before the pop destroys that level,
      // then joins its parent's nodes in listing order.
      stack.pop_back();
      stack.back().nodes.push_back(std::move(folder));
      continue;
    }
    const FsEntry entry = top.listing.entries[top.next++];
    const std::string path = join_import_path(top.rel, entry.name);
    if (entry.is_dir) {
      Listing listing = TRY(import_list_folder(run, path));
      const bool empty = listing.entries.empty() && listing.links.empty();
      // An empty folder is kept as an empty node, as is one with Markdown at any depth. Any other
      // gets no node, and its contents are only reported.
      if (empty || md_import_count(run, path)) {
        // Links are reported here only in this branch, as md_import_walk reports them itself and
        // they would appear twice.
        md_import_skip_links(run, path, listing);
        // The push can move the levels in memory, so `top` mustn't be used after it in this round.
        stack.push_back(Level{path, std::move(listing), 0, {}, strip_order_prefix(entry.name)});
      } else {
        TRY(md_import_walk(run, path));
      }
    } else if (is_markdown_name(entry.name)) {
      // Counted before the read, so files that end as an issue also move the progress forward.
      ++run.done;
      if (run.progress) run.progress(JobStage::reading, run.done, run.total);
      if (auto node = md_import_file(run, path, entry)) top.nodes.push_back(std::move(*node));
    } else if (!is_picture_name(entry.name)) {
      push_import_issue(run.issues, ImportIssueKind::skipped, path, lower_extension(entry.name));
    }
  }
}

}  // namespace

// Text after the last dot, in lower case: "Notes.v2.MD" gives "md". Empty when there is no dot.
std::string lower_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return to_lower_full(name.substr(dot + 1));
}

bool is_markdown_name(std::string_view name) {
  const std::string extension = lower_extension(name);
  return extension == "md" || extension == "markdown";
}

// Goes by the name alone and takes more types than is_asset_name does. Whether the content can be
// stored is decided later by add_import_picture.
bool is_picture_name(std::string_view name) {
  static constexpr std::string_view kPictureExtensions[] = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "tif", "tiff"};
  const std::string extension = lower_extension(name);
  return std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), extension) !=
         std::end(kPictureExtensions);
}

// Expects "\n" line ends and an opening "---" as the very first line. Without a closing line of
// exactly "---" or "..." there is no front matter and the text stays whole. In "---\na:
// 1\n---\nHi" the closing line starts at 9, so the YAML is the 5 characters from 4 and the body
// starts at 13.
std::optional<FrontMatterFences> split_import_front_matter(std::string_view text) {
  if (!text.starts_with("---\n")) return std::nullopt;
  std::size_t line = 4;
  while (line <= text.size()) {
    std::size_t end = text.find('\n', line);
    const bool last = end == std::string_view::npos;
    // The closing fence may be the last line without a newline; the body then starts at the end of
    // the text and is empty.
    if (last) end = text.size();
    const std::string_view content = text.substr(line, end - line);
    if (content == "---" || content == "...") {
      return FrontMatterFences{text.substr(4, line - 4), last ? text.size() : end + 1};
    }
    if (last) break;
    line = end + 1;
  }
  return std::nullopt;
}

// Byte order marks are tried first, then valid UTF-8, and Windows-1252 takes what is left.
// `encoding` is set only for the two conversions, and md_import_file reports it as an issue.
DecodedMarkdown decode_markdown_bytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {lossy_utf8(bytes.substr(3)), std::nullopt};
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    // A byte order mark still at the front of the decoded text has to go, or the text wouldn't
    // start with "---" and its front matter would be missed.
    std::string text = decode_text(bytes, TextEncoding::utf16le, true);
    while (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return {std::move(text), std::string("UTF-16")};
  }
  if (is_valid_utf8(bytes)) return {std::string(bytes), std::nullopt};
  return {decode_text(bytes, TextEncoding::windows_1252, false), std::string("Windows-1252")};
}

Result<ImportedTree> read_markdown_folder(ProjectFs& fs, const Path& source, const ImportProgressFn& progress) {
  MdImport run{fs, source, progress};
  TRY(md_import_scan(run));
  // Reported before the first file is read, so the total is known even when there is nothing to
  // read.
  if (progress) progress(JobStage::reading, 0, run.total);
  ImportedTree tree;
  tree.manuscript = TRY(md_import_tree(run));
  // Taken only after md_import_tree, which queues pictures and adds issues while it builds the
  // nodes. The tree's other lists stay empty for this kind of source.
  tree.pictures = std::move(run.pictures.queued);
  tree.issues = std::move(run.issues);
  return tree;
}

}  // namespace vorin

/*
 * Turns a Scrivener project folder into one ImportedTree. scrivener_locate picks the single
 * .scrivx file, and read_scrivx parses it, loads the label, status and keyword tables and then
 * walks the binder. For each item prepare_item reads metadata and files before its children are
 * visited, and finish_item builds the node once they are known. All steps share one ScrivenerWalk,
 * which gathers issues, pictures, used tags and progress. Trouble with a single item becomes an
 * issue in the tree and the walk goes on; only a project that can't be located, read or parsed
 * returns an error.
 */
#include "core/import/scrivener_import.hpp"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include <pugixml.hpp>

#include "base/utf8.hpp"
#include "core/files/path_component.hpp"
#include "core/import/import_file_reads.hpp"
#include "core/import/import_names.hpp"
#include "core/import/import_pictures.hpp"
#include "core/import/import_refusal.hpp"
#include "core/import/rtf_reader.hpp"
#include "core/import/xml_text.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::uint64_t kMiB = 1'048'576;

// Tag ids that scrivener_tag_list puts first in every result. scrivener_status_id returns the four
// status ids below as literals, so a renamed id has to change in both places.
const std::vector<std::string> kDefaultLabelIds = {"scene", "chapter", "interlude"};
const std::vector<std::string> kDefaultStatusIds = {"todo", "draft", "revised", "done"};

// State of one read_scrivx call, handed by reference through the whole walk. The pair tables and
// keywords must be filled before the first prepare_item, which looks ids up in them. used_labels
// and used_statuses hold titles, not ids, each once and in order of first use.
struct ScrivenerWalk {
  ProjectFs& fs;
  Path data_folder;
  ImportedTree content;
  ImportPictures pictures;
  ScrivenerPairs labels;
  ScrivenerPairs statuses;
  std::vector<std::string> used_labels;
  std::vector<std::string> used_statuses;
  std::unordered_map<std::string, std::string> keywords;
  ImportProgressFn progress;
  std::uint32_t done = 0;
  std::uint32_t total = 0;
};

// Whole mebibytes, rounded down by the integer division: 157,000,000 bytes give "149 MB".
std::string size_detail(std::uint64_t bytes) { return std::to_string(bytes / kMiB) + " MB"; }

// Items of these types become nodes with a body. Items of other types have their content file
// stored unchanged as a research file by prepare_item.
bool is_text_type(std::string_view type) {
  return type == "Text" || type == "Folder" || type == "DraftFolder" || type == "ResearchFolder" ||
         type == "TrashFolder";
}

// The UUID in double quotes, quote, backslash and control characters escaped.
std::string quoted_uuid(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u{";
      if (byte >= 0x10) out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      out += "}";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Text of a file in the project as UTF-8, with leading byte order marks removed, even repeated
// ones. Without that a mark would stay as an invisible first character of a synopsis or stand
// before the XML.
std::string decoded_side_text(std::string_view bytes) {
  std::string text = lossy_utf8(bytes);
  while (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

// Counts one binder item. The clamp keeps done from passing total: with a total of 3, a fourth
// call still reports 3 of 3. The callback may be empty, so it is tested first.
void progress_tick(ScrivenerWalk& walk) {
  walk.done = std::min(walk.done + 1, walk.total);
  if (walk.progress) walk.progress(JobStage::reading, walk.done, walk.total);
}

std::string binder_item_title(const pugi::xml_node& item) {
  const pugi::xml_node title = item.child("Title");
  std::string text = title ? xml_node_text(title) : std::string();
  return text.empty() ? "Untitled" : text;
}

// The id "-1" stands for no choice and is turned away before the search, so a table entry with
// that id is not used. If an id occurs twice, the first entry wins.
std::optional<std::string> scrivener_title_of_id(const ScrivenerPairs& pairs, std::string_view id) {
  if (id == "-1") return std::nullopt;
  for (const auto& [pair_id, title] : pairs) {
    if (pair_id == id) return title;
  }
  return std::nullopt;
}

// Reads a file that an item may or may not have. A failed read gives nullopt without an issue,
// since absence is normal here; only a file over the size limit is reported, with its file name as
// the detail. The outer result carries the read error, the inner optional is empty when the file
// is too large.
std::optional<std::string> side_file(ScrivenerWalk& walk, std::string_view title, const Path& path) {
  auto read = read_text_fallible(walk.fs, path, kMaxScrivenerFileBytes);
  if (!read.ok()) return std::nullopt;
  if (!read.value()) {
    push_import_issue(walk.content.issues, ImportIssueKind::too_large, title, path.filename().string());
    return std::nullopt;
  }
  return std::move(*read.value());
}

// Only the part after the last dot counts, so "map.old.png" passes "png" on. A name without a dot
// has no extension.
std::optional<std::string> extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return normalize_extension(name.substr(dot + 1));
}

// Serves the pictures of one item: the folder is where its attachments are looked up and the title
// names what is stored. Pictures go into the queue shared by the whole walk, while issues stay
// here until read_item_text moves them to the tree after read_rtf has returned.
class ScrivenerPictureSink final : public RtfPictureSink {
 public:
  ScrivenerPictureSink(ScrivenerWalk& walk, Path item_folder, std::string title)
      : walk_(walk), folder_(std::move(item_folder)), title_(std::move(title)) {}

  std::optional<std::string> take(const RtfPictureRequest& request) override {
    std::string extension;
    std::string bytes;
    if (request.attachment) {
      const std::string& name = request.file_name;
      // The name comes from the document text, so it must be a plain single component before it is
      // joined to the folder. Otherwise a name with separators could lead to a file outside the
      // item.
      if (!is_plain_path_component(name, true)) return pending(ImportIssueKind::image_missing, name);
      auto read = read_text_fallible(walk_.fs, folder_ / name, kMaxScrivenerFileBytes);
      if (!read.ok()) {
        // Second place to look, tried only after the item folder itself failed. The subfolder is
        // entered only when the link check succeeds and says no; if not, the first error stands
        // and the picture is reported as missing.
        auto link = walk_.fs.is_link(folder_ / "content.rtfd");
        if (link.ok() && !link.value()) read = read_text_fallible(walk_.fs, folder_ / "content.rtfd" / name, kMaxScrivenerFileBytes);
      }
      if (!read.ok()) return pending(ImportIssueKind::image_missing, name);
      if (!read.value()) return pending(ImportIssueKind::too_large, name);
      bytes = std::move(*read.value());
      extension = extension_of(name).value_or("png");
    } else {
      bytes = request.bytes;
      extension = request.format;
    }
    // Stored under the item's title, so a PNG in the item "Scene 1" is offered as "Scene 1.png",
    // whatever the attachment was called.
    auto stored = add_import_picture(walk_.pictures, title_ + "." + extension, bytes);
    if (!stored.ok()) {
      const AppError& error = stored.error();
      return pending(ImportIssueKind::image_unsupported,
                     error.kind() == ErrorKind::Invalid ? error.message() : error.display());
    }
    return picture_placeholder("", *stored);
  }

  std::vector<std::pair<ImportIssueKind, std::string>> issues;

 private:
  // Notes the issue and returns nullopt, so a branch in take can report and leave in one
  // statement.
  std::optional<std::string> pending(ImportIssueKind kind, std::string detail) {
    issues.emplace_back(kind, std::move(detail));
    return std::nullopt;
  }

  ScrivenerWalk& walk_;
  Path folder_;
  std::string title_;
};

// Maps each comment ID to its RTF, which read_rtf receives to resolve the links in the text.
// Content that doesn't parse as XML gives an empty map, elements without an ID are skipped, and a
// repeated ID keeps the last element. The footnote flag is compared in lower case, so "Yes" counts
// too.
RtfComments read_comment_notes(std::string_view bytes) {
  RtfComments notes;
  const std::string text = decoded_side_text(bytes);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), kImportXmlOptions, pugi::encoding_utf8)) return notes;
  for_each_element(document, [&](const pugi::xml_node& element) {
    if (std::string_view(element.name()) == "Comment") {
      if (const pugi::xml_attribute id = element.attribute("ID")) {
        const std::string footnote = to_lower_full(element.attribute("Footnote").value());
        notes[id.value()] = RtfComment{scrivener_text_collect(element), footnote == "yes"};
      }
    }
    return true;
  });
  return notes;
}

void set_compile_false(DocMeta& meta) { meta.kept["compile"] = false; }

// What a text item gives before its children are known.
struct ItemState {
  std::string title;
  std::string type;
  DocMeta meta;
  std::string body;
  // Kept beside the same flag in meta because finish_item moves meta into the folder node before
  // it may have to mark a separate text child as well.
  bool compile_false = false;
};

// The text of the item's "content.rtf", or an empty body with its issue.
std::string read_item_text(ScrivenerWalk& walk, const std::string& title, const Path& folder, bool folder_exists,
                           const RtfComments& notes) {
  auto& issues = walk.content.issues;
  const Path path = folder / "content.rtf";
  auto link = walk.fs.is_link(path);
  if (!link.ok()) {
    // ENOENT is no failure yet: the stat below meets the missing file again and decides there
    // whether it deserves an issue.
    if (link.error().code != ENOENT) {
      push_import_issue(issues, ImportIssueKind::unreadable, title, link.error().text);
      return {};
    }
  } else if (link.value()) {
    push_import_issue(issues, ImportIssueKind::unreadable, title, "a link, not a file");
    return {};
  }
  auto entry = walk.fs.stat(path);
  if (!entry.ok() && entry.error().code != ENOENT) {
    push_import_issue(issues, ImportIssueKind::unreadable, title, entry.error().text);
    return {};
  }
  if (!entry.ok() || !entry.value()) {
    // Reported only when the item's folder is there without its text. An item with no folder at
    // all just has an empty body.
    if (folder_exists) push_import_issue(issues, ImportIssueKind::unreadable, title, "content.rtf is missing");
    return {};
  }
  // Checked on the size from stat first, so that an oversized file is not read and the issue can
  // give its real size. The read below has the same limit, for a file that has grown in between.
  if (entry.value()->len > kMaxScrivenerFileBytes) {
    push_import_issue(issues, ImportIssueKind::too_large, title, size_detail(entry.value()->len));
    return {};
  }
  auto read = read_text_fallible(walk.fs, path, kMaxScrivenerFileBytes);
  if (!read.ok()) {
    push_import_issue(issues, ImportIssueKind::unreadable, title, read.error().text);
    return {};
  }
  if (!read.value()) {
    push_import_issue(issues, ImportIssueKind::too_large, title, "50 MB");
    return {};
  }
  ScrivenerPictureSink sink(walk, folder, title);
  // The sink collects its own issues during this call, so they can be moved over only afterwards.
  // The tree therefore lists the reader's issues for this item first, then those about pictures.
  RtfConversion conversion = read_rtf(*read.value(), notes, sink);
  for (RtfIssue& issue : conversion.issues) {
    push_import_issue(issues, issue.kind, title, std::move(issue.message));
  }
  for (auto& [kind, detail] : sink.issues) push_import_issue(issues, kind, title, std::move(detail));
  return std::move(conversion.markdown);
}

// Appends the item's notes to the body as one CriticMarkup comment. Lines are trimmed and blank
// ones dropped, so the comment is not split into paragraphs. With the body "Text\n" and the notes
// "a\n\nb" the result is "Text\n\n{>>Notes: a\nb<<}\n". When no line is left, the body stays
// untouched; when the body is blank, the comment stands alone.
void add_notes(ScrivenerWalk& walk, const std::string& title, const Path& folder, std::string& body) {
  const auto bytes = side_file(walk, title, folder / "notes.rtf");
  if (!bytes) return;
  const RtfConversion notes = read_rtf(*bytes, {}, null_picture_sink());
  std::vector<std::string> lines;
  std::string_view rest = notes.markdown;
  while (true) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = trim_white_space(rest.substr(0, end));
    if (!line.empty()) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (lines.empty()) return;
  std::string text(trim_white_space_end(body));
  // The empty line sets the comment apart from the text before it; a blank body needs none.
  if (!trim_white_space(text).empty()) text += "\n\n";
  text += "{>>Notes: ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  text += "<<}\n";
  body = std::move(text);
}

// Steps of one item before its children: none for a non-text item.
std::optional<ItemState> prepare_item(ScrivenerWalk& walk, const pugi::xml_node& item) {
  progress_tick(walk);
  ItemState state;
  state.title = binder_item_title(item);
  const pugi::xml_attribute type = item.attribute("Type");
  // A missing Type counts as "Text", so such an item is read like a normal document.
  state.type = type ? type.value() : "Text";
  const std::string uuid = item.attribute("UUID").value();

  std::optional<Path> folder;
  // The UUID becomes a folder name below data_folder, so it must be a plain component and the
  // folder must not be a link. A failed link check also leaves folder empty. The issue below is
  // then raised, but a text item still goes on with its metadata.
  if (is_plain_path_component(uuid, true)) {
    auto link = walk.fs.is_link(walk.data_folder / uuid);
    if (link.ok() && !link.value()) folder = walk.data_folder / uuid;
  }
  if (!folder) {
    push_import_issue(walk.content.issues, ImportIssueKind::unreadable, state.title,
                      "its UUID " + quoted_uuid(uuid) + " is not a plain folder");
  }

  if (!is_text_type(state.type)) {
    if (!folder) return std::nullopt;
    auto listing = walk.fs.list_dir(*folder);
    // Points into listing, so listing has to stay alive and unchanged until the content has been
    // read. The first file in listing order whose name starts with "content." is taken.
    const FsEntry* content = nullptr;
    if (listing.ok()) {
      for (const FsEntry& entry : *listing) {
        if (entry.is_file && entry.name.starts_with("content.")) {
          content = &entry;
          break;
        }
      }
    }
    if (!content) {
      push_import_issue(walk.content.issues, ImportIssueKind::unreadable, state.title, "its file is missing");
      return std::nullopt;
    }
    if (content->len > kMaxScrivenerFileBytes) {
      push_import_issue(walk.content.issues, ImportIssueKind::too_large, state.title, size_detail(content->len));
      return std::nullopt;
    }
    auto read = read_text_fallible(walk.fs, *folder / content->name, kMaxScrivenerFileBytes);
    if (!read.ok()) {
      push_import_issue(walk.content.issues, ImportIssueKind::unreadable, state.title, read.error().text);
    } else if (!read.value()) {
      push_import_issue(walk.content.issues, ImportIssueKind::too_large, state.title, "50 MB");
    } else {
      walk.content.research.push_back(
          ImportedResearchFile{state.title, std::move(*read.value()), extension_of(content->name)});
    }
    return std::nullopt;
  }

  const pugi::xml_node meta = item.child("MetaData");
  if (const pugi::xml_node label = meta.child("LabelID")) {
    if (auto title = scrivener_title_of_id(walk.labels, xml_node_text(label))) {
      // A title without a usable id, such as "No Label", sets nothing and is not recorded as used.
      // For the others the title is recorded once, and scrivener_tag_list later adds only recorded
      // titles.
      if (auto id = scrivener_label_id(*title)) {
        state.meta.label = *id;
        if (std::find(walk.used_labels.begin(), walk.used_labels.end(), *title) == walk.used_labels.end()) {
          walk.used_labels.push_back(*title);
        }
      }
    }
  }
  if (const pugi::xml_node status = meta.child("StatusID")) {
    if (auto title = scrivener_title_of_id(walk.statuses, xml_node_text(status))) {
      if (auto id = scrivener_status_id(*title)) {
        state.meta.status = *id;
        if (std::find(walk.used_statuses.begin(), walk.used_statuses.end(), *title) == walk.used_statuses.end()) {
          walk.used_statuses.push_back(*title);
        }
      }
    }
  }
  if (const pugi::xml_node include = meta.child("IncludeInCompile")) {
    // Only an explicit "no", in any letter case, excludes the item. A missing element or another
    // value leaves it included.
    if (to_lower_full(xml_node_text(include)) == "no") {
      state.compile_false = true;
      set_compile_false(state.meta);
    }
  }
  for (pugi::xml_node keyword = item.child("Keywords").child("KeywordID"); keyword;
       keyword = keyword.next_sibling("KeywordID")) {
    const auto found = walk.keywords.find(xml_node_text(keyword));
    // An ID that is not in the keyword table is skipped without an issue.
    if (found != walk.keywords.end()) state.meta.keywords.push_back(found->second);
  }
  // From here on files are read. An item without a usable folder returns with its title and
  // metadata but an empty body, and its children are still walked.
  if (!folder) return state;

  if (auto synopsis = side_file(walk, state.title, *folder / "synopsis.txt")) {
    std::string text = decoded_side_text(*synopsis);
    std::string unified;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Drops the CR of each CR LF pair, so "a\r\nb" becomes "a\nb". A CR without a following LF
      // is kept.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      unified += text[i];
    }
    const std::string_view trimmed = trim_white_space(unified);
    if (!trimmed.empty()) state.meta.synopsis = std::string(trimmed);
  }
  auto entry = walk.fs.stat(*folder);
  const bool folder_exists = entry.ok() && entry.value() && entry.value()->is_dir;
  RtfComments notes;
  // The comments must be read before the text, because read_rtf needs the map while it converts.
  // Without the file the map stays empty.
  if (auto comments = side_file(walk, state.title, *folder / "content.comments")) notes = read_comment_notes(*comments);
  state.body = read_item_text(walk, state.title, *folder, folder_exists, notes);
  // Must follow read_item_text, since it appends to the body that call has produced.
  add_notes(walk, state.title, *folder, state.body);
  return state;
}

// Decides between document and folder, which is possible only once the children are known. A
// "Text" item without children becomes a document. Anything else becomes a folder, and a body that
// isn't blank moves into an extra first child with the same title, reported as text_with_children.
// Label, status, keywords and synopsis stay on the folder; only the compile flag is repeated on
// the text child.
ImportedNode finish_item(ScrivenerWalk& walk, ItemState state, std::vector<ImportedNode> children) {
  ImportedNode node;
  node.title = state.title;
  node.meta = std::move(state.meta);
  if (children.empty() && state.type == "Text") {
    node.body = std::move(state.body);
    node.is_document = true;
    return node;
  }
  node.is_document = false;
  if (!trim_white_space(state.body).empty()) {
    push_import_issue(walk.content.issues, ImportIssueKind::text_with_children, state.title);
    ImportedNode text;
    text.title = state.title;
    if (state.compile_false) set_compile_false(text.meta);
    text.body = std::move(state.body);
    node.children.push_back(std::move(text));
  }
  for (ImportedNode& child : children) node.children.push_back(std::move(child));
  return node;
}

pugi::xml_node first_child_item(const pugi::xml_node& item) {
  return item.child("Children").child("BinderItem");
}

// The nodes of the item's children, depth first on an explicit stack.
std::vector<ImportedNode> walk_binder_children(ScrivenerWalk& walk, const pugi::xml_node& item) {
  // One open item: its prepared state, the next child to visit and the nodes finished so far. The
  // bottom level stands for the item passed in, which the caller handles itself, so its state is
  // empty and must not be dereferenced.
  struct Level {
    std::optional<ItemState> state;
    pugi::xml_node next;
    std::vector<ImportedNode> children;
  };
  std::vector<Level> stack;
  stack.push_back(Level{std::nullopt, first_child_item(item), {}});
  while (true) {
    Level& top = stack.back();
    // No child is left, so this level closes. The node is built before pop_back because state and
    // children live in the level that pop_back destroys. For A with child B, followed by C, B is
    // finished into A, A into the bottom level, and then C is prepared.
    if (!top.next) {
      if (stack.size() == 1) return std::move(top.children);
      ImportedNode node = finish_item(walk, std::move(*top.state), std::move(top.children));
      stack.pop_back();
      stack.back().children.push_back(std::move(node));
      continue;
    }
    const pugi::xml_node child = top.next;
    // Advanced before anything is pushed: push_back may move the levels in memory, after which top
    // no longer refers to a valid one.
    top.next = child.next_sibling("BinderItem");
    std::optional<ItemState> state = prepare_item(walk, child);
    // Nothing to add as a node: prepare_item has already stored a research file or raised an
    // issue, and the loop goes on with the next sibling.
    if (!state) continue;
    stack.push_back(Level{std::move(state), first_child_item(child), {}});
  }
}

// Used for top-level items that are not one of the special containers. prepare_item runs before
// the children are walked, so issues and progress follow the order of the binder.
std::optional<ImportedNode> walk_scrivener_binder(ScrivenerWalk& walk, const pugi::xml_node& item) {
  std::optional<ItemState> state = prepare_item(walk, item);
  if (!state) return std::nullopt;
  // The item's own subtree, walked as children of the item.
  std::vector<ImportedNode> children = walk_binder_children(walk, item);
  return finish_item(walk, std::move(*state), std::move(children));
}

// Reads the ID and text of each entry under root/settings/list, in file order. Entries without an
// ID are skipped and a missing element on the way gives an empty list, since pugixml returns null
// nodes that can be queried further.
ScrivenerPairs read_pairs(const pugi::xml_node& root, const char* settings, const char* list, const char* entry) {
  ScrivenerPairs pairs;
  for (pugi::xml_node node = root.child(settings).child(list).child(entry); node; node = node.next_sibling(entry)) {
    if (const pugi::xml_attribute id = node.attribute("ID")) pairs.emplace_back(id.value(), xml_node_text(node));
  }
  return pairs;
}

// A failed check counts as a link, so callers go on only when the path is known not to be one.
bool is_link_or_unknown(ProjectFs& fs, const Path& path) {
  auto link = fs.is_link(path);
  return !link.ok() || link.value();
}

// Searches the text below targets for a number above zero, without recursion. The whole trimmed
// text must be a number: " 1500 " counts, while "0" and "1500 words" do not.
bool has_positive_target(const pugi::xml_node& targets) {
  bool found = false;
  pugi::xml_node node = targets.first_child();
  while (node && !found) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      const std::string text(trim_white_space(node.value()));
      double value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value > 0) found = true;
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != targets && !node.next_sibling()) node = node.parent();
    // The climb above ends at targets at the latest. Stopping here keeps the search from running
    // on into the siblings of targets elsewhere in the file.
    if (!node || node == targets) break;
    node = node.next_sibling();
  }
  return found;
}

// Reports project features that the import leaves out, each code at most once however often the
// feature occurs. The code takes the place of an item title in the issue, since these belong to
// the whole project.
void note_unsupported(ScrivenerWalk& walk, const pugi::xml_node& root, const Path& source) {
  auto note = [&](std::string_view code) {
    push_import_issue(walk.content.issues, ImportIssueKind::unsupported, code);
  };
  if (root.child("CustomMetaDataSettings").find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
    note("custom_metadata");
  }
  if (const pugi::xml_node targets = root.child("ProjectTargets"); targets && has_positive_target(targets)) {
    note("project_targets");
  }
  for (pugi::xml_node collection = root.child("Collections").child("Collection"); collection;
       collection = collection.next_sibling("Collection")) {
    const std::string_view type = collection.attribute("Type").value();
    // The binder itself and saved searches raise no issue. Another type does, and so does a
    // collection without a Type, which reads as an empty string.
    if (type != "Binder" && type != "SearchResults" && type != "Search Results") {
      note("collections");
      break;
    }
  }
  if (!is_link_or_unknown(walk.fs, source / "Snapshots")) {
    auto listing = walk.fs.list_dir(source / "Snapshots");
    if (listing.ok() && !listing->empty()) note("snapshots");
  }
  bool bookmarks = false;
  for_each_element(root, [&](const pugi::xml_node& element) {
    const std::string_view name = element.name();
    if ((name == "ProjectBookmarks" || name == "Bookmarks") &&
        element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
      bookmarks = true;
      return false;
    }
    return true;
  });
  if (bookmarks) note("bookmarks");
}

}  // namespace

// Lower-cases the text and turns each run of other characters between letters or digits into one
// hyphen, with none at either end: " First  Draft! " becomes "first-draft". Text without a letter
// or digit gives an empty slug, which the id functions below treat as no tag.
std::string tag_slug(std::string_view text) {
  const std::string lower = to_lower_full(text);
  std::string out;
  std::size_t pos = 0;
  while (pos < lower.size()) {
    char32_t code = 0;
    std::size_t length = decode_utf8(lower, pos, code);
    // Bytes that can't be decoded are stepped over one at a time; a length of zero would keep the
    // loop from ending.
    if (length == 0) length = 1;
    if (is_alphanumeric(code)) {
      out.append(lower, pos, length);
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
    pos += length;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::optional<std::string> scrivener_status_id(std::string_view title) {
  const std::string slug = tag_slug(title);
  if (slug.empty() || slug == "no-status") return std::nullopt;
  if (slug == "to-do") return std::string("todo");
  if (slug == "first-draft") return std::string("draft");
  if (slug == "revised-draft") return std::string("revised");
  if (slug == "final-draft" || slug == "final" || slug == "done") return std::string("done");
  return slug;
}

std::optional<std::string> scrivener_label_id(std::string_view title) {
  std::string slug = tag_slug(title);
  if (slug.empty() || slug == "no-label") return std::nullopt;
  return slug;
}

std::vector<LenientTag> scrivener_tag_list(const std::vector<std::string>& default_ids, const ScrivenerPairs& pairs,
                                           const std::vector<std::string>& used_titles,
                                           std::optional<std::string> (*id_of)(std::string_view)) {
  std::vector<LenientTag> result;
  std::vector<std::string> taken = default_ids;
  for (const std::string& id : default_ids) result.push_back(LenientTag{false, id});
  for (const auto& [pair_id, title] : pairs) {
    if (std::find(used_titles.begin(), used_titles.end(), title) == used_titles.end()) continue;
    const std::optional<std::string> id = id_of(title);
    if (!id || std::find(taken.begin(), taken.end(), *id) != taken.end()) continue;
    taken.push_back(*id);
    result.push_back(LenientTag{true, *id, title, std::nullopt});
  }
  return result;
}

Result<ScrivenerLocation> scrivener_locate(ProjectFs& fs, const Path& source) {
  // This layout is looked for before the .scrivx, so a project with a real Files/Docs folder gets
  // its own refusal whatever else it holds. A link, or a path that can't be checked, doesn't count
  // as that folder.
  if (!is_link_or_unknown(fs, source / "Files") && !is_link_or_unknown(fs, source / "Files" / "Docs")) {
    auto docs = fs.stat(source / "Files" / "Docs");
    if (!docs.ok()) return AppError::io(source.string(), std::move(docs).error());
    if (docs.value() && docs.value()->is_dir) return import_refusal(ImportRefusal::scrivener_2);
  }
  auto listing = fs.list_dir(source);
  if (!listing.ok()) return AppError::io(source.string(), std::move(listing).error());
  std::optional<Path> found;
  std::size_t count = 0;
  for (const FsEntry& entry : *listing) {
    // The ending is compared in lower case, so "Novel.SCRIVX" is accepted, and a directory with
    // such a name is passed over.
    if (entry.is_dir || !to_lower_full(entry.name).ends_with(".scrivx")) continue;
    ++count;
    found = source / entry.name;
  }
  // Exactly one file must match. With none there is nothing to open, with two the choice would be
  // a guess, and both get the same refusal.
  if (count != 1) return import_refusal(ImportRefusal::no_scrivx);
  return ScrivenerLocation{source, *found};
}

Result<ImportedTree> read_scrivx(ProjectFs& fs, const ScrivenerLocation& location, const ImportProgressFn& progress) {
  auto read = read_text_fallible(fs, location.scrivx, kMaxScrivenerFileBytes);
  if (!read.ok()) return AppError::io(location.scrivx.string(), std::move(read).error());
  if (!read.value()) return AppError::format(location.scrivx.string(), "the .scrivx is over 50 MB");
  const std::string text = decoded_side_text(*read.value());

  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kImportXmlOptions, pugi::encoding_utf8);
  if (!parsed) return AppError::format(location.scrivx.string(), std::string("not XML: ") + parsed.description());
  const pugi::xml_node root = document.document_element();
  const pugi::xml_node binder = root.child("Binder");
  if (!binder) return AppError::format(location.scrivx.string(), "no Binder in the .scrivx");
  // Checked at both levels, because a link at either one would make the walk read files outside
  // the project. The folder names of the single items are checked later in prepare_item.
  if (is_link_or_unknown(fs, location.source / "Files") || is_link_or_unknown(fs, location.source / "Files" / "Data")) {
    return AppError::format(location.scrivx.string(), "Files/Data is a link out of the project");
  }

  ScrivenerWalk walk{fs, location.source / "Files" / "Data"};
  walk.progress = progress;
  walk.labels = read_pairs(root, "LabelSettings", "Labels", "Label");
  walk.statuses = read_pairs(root, "StatusSettings", "StatusItems", "Status");
  // total must be complete before the first progress_tick, which clamps done to it.
  for_each_element(binder, [&](const pugi::xml_node& element) {
    if (std::string_view(element.name()) == "BinderItem") ++walk.total;
    return true;
  });
  if (const pugi::xml_node keywords = root.child("Keywords")) {
    for_each_element(keywords, [&](const pugi::xml_node& element) {
      if (std::string_view(element.name()) == "Keyword" && element.attribute("ID") && element.child("Title")) {
        // Keyed by ID for the lookup in prepare_item; if an ID occurs twice, the later title
        // replaces the earlier one.
        walk.keywords[element.attribute("ID").value()] = xml_node_text(element.child("Title"));
      }
      return true;
    });
  }
  note_unsupported(walk, root, location.source);
  if (progress) progress(JobStage::reading, 0, walk.total);

  // Nodes from outside the draft folder wait here, so the manuscript starts with the draft even
  // when the binder lists research first.
  std::vector<ImportedNode> later;
  for (pugi::xml_node item = binder.child("BinderItem"); item; item = item.next_sibling("BinderItem")) {
    const std::string_view type = item.attribute("Type").value();
    if (type == "DraftFolder" || type == "TrashFolder") {
      // These containers don't pass through prepare_item, so they are counted here. Only their
      // children are taken over, directly into the manuscript or the trash, without a node for the
      // container itself.
      progress_tick(walk);
      std::vector<ImportedNode> nodes = walk_binder_children(walk, item);
      auto& target = type == "DraftFolder" ? walk.content.manuscript : walk.content.trash;
      for (ImportedNode& node : nodes) target.push_back(std::move(node));
    } else if (type == "ResearchFolder") {
      progress_tick(walk);
      ImportedNode folder;
      folder.title = binder_item_title(item);
      // Research stays visible in the manuscript as a folder but is kept out of the compiled text.
      // The same holds for other top-level items below.
      set_compile_false(folder.meta);
      folder.is_document = false;
      folder.children = walk_binder_children(walk, item);
      later.push_back(std::move(folder));
    } else if (auto node = walk_scrivener_binder(walk, item)) {
      set_compile_false(node->meta);
      later.push_back(std::move(*node));
    }
  }
  for (ImportedNode& node : later) walk.content.manuscript.push_back(std::move(node));

  // Only now are the lists of used titles complete, so the tags can't be built before the walk has
  // ended.
  walk.content.labels = scrivener_tag_list(kDefaultLabelIds, walk.labels, walk.used_labels, scrivener_label_id);
  walk.content.statuses =
      scrivener_tag_list(kDefaultStatusIds, walk.statuses, walk.used_statuses, scrivener_status_id);
  walk.content.pictures = std::move(walk.pictures.queued);
  return std::move(walk.content);
}

}  // namespace vorin

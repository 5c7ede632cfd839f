/*
 * Builds the guide as an ordinary project on disk, one per language, and reopens it later while
 * its version marker is current. write_guide_project makes that choice: it opens what is there, or
 * moves it aside with retire_old_guide and calls build_guide. A build fills a sibling folder,
 * closes the project, writes the marker and only then renames the folder into place, so an
 * interrupted build does not pass for a finished guide. guide_language goes the other way, from a
 * path back to the language whose guide lives there.
 */
#include "core/guide/guide_project.hpp"

#include <charconv>
#include <string>
#include <system_error>

#include "base/utf8.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/guide/guide_texts.hpp"
#include "core/project/project_layout.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// A marker is a few digits and a line feed; anything longer is not one.
constexpr std::uint64_t kMarkerReadCap = 64;

AppError io_at(const Path& path, const OsError& error) { return AppError::io(path.string(), error); }

// The marker's number when it reads as one.
std::optional<std::uint32_t> read_guide_version(ProjectFs& fs, const Path& guide) {
  // A failed read, an oversized file and bytes that are not UTF-8 all give the same empty result
  // as a marker without a number. The caller needs no finer distinction, since it rebuilds in each
  // case. The size is tested again so that nothing beyond the cap is parsed, whatever the read
  // hands back.
  auto bytes = fs.read_regular_capped(guide_version_path(guide), kMarkerReadCap);
  if (!bytes || bytes.value().size() > kMarkerReadCap || !is_valid_utf8(bytes.value())) return std::nullopt;
  const std::string_view text = trim_white_space(bytes.value());
  std::uint32_t number = 0;
  // from_chars skips no leading white space, hence the trim above, and it stops quietly at the
  // first character that is not a digit, hence the test that it reached the end. "3\n" gives 3,
  // while "3x", "-1" and "4294967296", which is one past the 32-bit range, give nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// True only when the stat succeeds, the entry exists and it is a regular file. A folder named
// vorin.yaml or a failed stat gives false, and write_guide_project then falls back to asking
// whether the folder holds anything.
bool is_project_file(ProjectFs& fs, const Path& folder) {
  auto entry = fs.stat(folder / "vorin.yaml");
  return entry && entry.value() && entry.value()->is_file;
}

// A folder that exists and holds anything; one that cannot be listed counts as not empty.
bool holds_anything(ProjectFs& fs, const Path& folder) {
  // A stat that fails is treated like a folder that is absent, the opposite of a listing that
  // fails further down. So an unreadable listing leads to the folder being moved aside, while a
  // failed stat leaves it where it is.
  auto entry = fs.stat(folder);
  if (!entry || !entry.value()) return false;
  auto names = fs.list_names_unordered(folder);
  return !names || !names.value().empty();
}

// A lesson's title (its first line without "# ") and its body (the rest, from its first paragraph).
struct Lesson {
  std::string title;
  std::string body;
};

// "# Bab dan adegan\n\nBuku di Vorin" becomes the title "Bab dan adegan" and the body "Buku di
// Vorin". Blank lines between the two are dropped, but line breaks at the end of the body stay.
// Both parts are copied into owned strings, so the body can be moved on into the new scene.
Lesson split_lesson(std::string_view text) {
  // A byte order mark in front would keep the "# " test from matching and would end up in the
  // title.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  // Without a line feed, end is npos and end + 1 wraps round to 0, which would make the whole text
  // the body as well as the title. The explicit empty view prevents that.
  std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (first.starts_with("# ")) first.remove_prefix(2);
  while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
  return {std::string(trim_white_space(first)), std::string(rest)};
}

// Creates one folder or scene under parent and returns the new node's id, which fill_guide uses as
// the parent for the next level. The body matters only for a Doc; for a folder it is ignored and
// no start callback is set.
Result<std::string> add_node(OpenProject& project, const std::string& parent, NodeKind kind, const std::string& title,
                             std::string body) {
  NewNode request;
  request.parent = parent;
  request.kind = kind;
  request.title = title;
  if (kind == NodeKind::Doc) {
    // The callback owns its text, so it stays valid whenever create_binder_node runs it. The
    // lambda is not mutable, so body is copied into the NodeStart rather than moved, and a second
    // call would yield the same text.
    request.start = [body = std::move(body)](ProjectState&, bool, std::string_view) -> Result<NodeStart> {
      return NodeStart{DocMeta{}, body};
    };
  }
  return TRY(create_binder_node(project, request)).id;
}

// Steps of the build that an open of the finished guide may stand in for.
Status fill_guide(OpenProject& project, GuideLanguage language) {
  // Chapters hang directly under the manuscript node, and each chapter folder has to exist before
  // its lessons because they need its id as their parent. The first error ends the whole fill and
  // leaves a partly filled project, which is why build_guide runs this in a folder beside the
  // guide and not in the guide itself.
  const std::string manuscript = binder_tree(project).manuscript.id;
  for (const GuideChapter& chapter : guide_chapters(language)) {
    const std::string folder = TRY(add_node(project, manuscript, NodeKind::Folder, std::string(chapter.title), {}));
    for (std::string_view text : chapter.lessons) {
      Lesson lesson = split_lesson(text);
      // Title and body are separate members, so moving the body out does not disturb the title
      // passed in the same call.
      TRY(add_node(project, folder, NodeKind::Doc, lesson.title, std::move(lesson.body)));
    }
  }
  return {};
}

// Expects the caller to have moved away a guide folder that holds anything, since the rename at
// the end needs that name free. Errors before the rename leave the guide path without a
// half-written project.
Result<OpenProjectPtr> build_guide(const std::shared_ptr<ProjectFs>& fs, const Path& guide, GuideLanguage language) {
  const std::string code(guide_language_code(language));
  // For Indonesian this is "id.building" next to "id". Sharing a parent folder keeps the final
  // step a plain rename instead of a copy.
  const Path building = guide.parent_path() / (code + ".building");
  // Leftovers of an earlier build that did not finish are renamed, for instance to
  // "id.building.old-1", so that creation starts from a free or empty folder and does not mix old
  // scenes with new ones.
  if (holds_anything(*fs, building)) TRY(retire_old_guide(*fs, building, code + ".building"));

  auto created = project_create_with_fs(fs, building, guide_title(language));
  // When the working folder has been taken since the check above, the finished guide is opened in
  // place of reporting the clash. If there is no guide to open yet, the caller gets the error of
  // that open.
  if (!created && created.error().kind() == ErrorKind::AlreadyExists) return project_open(fs, guide);
  if (!created) return std::move(created).error();
  OpenProjectPtr project = std::move(created).value();
  if (Status filled = fill_guide(*project, language); !filled) {
    // The same fallback as for creation, but here a project is already open, so its handle is
    // closed first.
    if (filled.error().kind() == ErrorKind::AlreadyExists) {
      close_project_handle(std::move(project));
      return project_open(fs, guide);
    }
    return std::move(filled).error();
  }
  // Closed before the rename, so that no open project still refers to a path that is about to
  // disappear.
  close_project_handle(std::move(project));

  // Written only after every lesson is in place. A folder with this marker has therefore been
  // filled to the end, and write_guide_project can trust the number without counting scenes.
  const Path marker = guide_version_path(building);
  if (auto written = fs->write_new(marker, std::to_string(kGuideVersion) + "\n"); !written) {
    return io_at(marker, written.error());
  }
  // What can still stand here after the caller's check is an empty folder, which holds_anything
  // does not count as content. It is removed to free the name for the rename.
  if (auto entry = fs->stat(guide); entry && entry.value()) {
    if (auto removed = fs->remove_dir(guide); !removed) return io_at(guide, removed.error());
  }
  TRY(fs->rename_retrying(building, guide));
  // Opened afresh from its final path, because the handle used for the build belonged to the
  // working folder.
  return project_open(fs, guide);
}

// The second comparison goes element by element, so "data//guide" equals "data/guide" although
// their raw strings differ. Neither comparison touches the disk: links and ".." stay unresolved,
// and "guide/" still differs from "guide" because the trailing separator adds an empty last
// element.
bool is_same_folder_path(const Path& a, const Path& b) { return a.native() == b.native() || a == b; }

}  // namespace

// Only the exact text "id" selects Indonesian. "ID", "id-ID" and an empty string all fall back to
// English.
GuideLanguage guide_language_of(std::string_view lang) {
  return lang == "id" ? GuideLanguage::Indonesian : GuideLanguage::English;
}

// The code doubles as the guide's folder name and as the stem of its ".building" and ".old-"
// names. Changing one would make write_guide_project look in a new folder and leave guides already
// on disk behind.
std::string_view guide_language_code(GuideLanguage language) {
  return language == GuideLanguage::Indonesian ? "id" : "en";
}

Path guide_folder(const Path& project_data, GuideLanguage language) {
  return project_data / "guide" / std::string(guide_language_code(language));
}

// The marker lies inside the guide folder, so it travels along when build_guide renames the
// working folder and when an old guide is retired.
Path guide_version_path(const Path& guide) { return guide / ".vorin" / "guide-version"; }

// Returns an open guide, reusing the one on disk where possible. Anything it cannot reuse is
// renamed and not deleted, so changes a reader made in an older guide survive in the ".old-"
// folder.
Result<OpenProjectPtr> write_guide_project(const std::shared_ptr<ProjectFs>& fs, const Path& project_data,
                                           GuideLanguage language) {
  const Path guide = guide_folder(project_data, language);
  const std::string code(guide_language_code(language));
  if (is_project_file(*fs, guide)) {
    const std::optional<std::uint32_t> version = read_guide_version(*fs, guide);
    // A higher number than kGuideVersion is accepted too, so a guide written by a newer build of
    // the program is not replaced with older texts. A missing or unreadable marker counts as out
    // of date.
    if (version && *version >= kGuideVersion) {
      auto opened = project_open(fs, guide);
      // Only NotAProject and Format mean that the content itself is unusable and lead on to a
      // rebuild. Any other failure is returned as it is, so a passing problem such as a failed
      // read does not cost the reader the current guide.
      if (opened || (opened.error().kind() != ErrorKind::NotAProject && opened.error().kind() != ErrorKind::Format)) {
        return opened;
      }
    }
    TRY(retire_old_guide(*fs, guide, code));
  } else if (holds_anything(*fs, guide)) {
    // Covers a folder with content but no vorin.yaml file. It is moved aside as well, because the
    // build needs this name.
    TRY(retire_old_guide(*fs, guide, code));
  }
  return build_guide(fs, guide, language);
}

// Tells whether path is one of the guide folders and, if so, in which language. Only the folder
// itself counts: a path inside it, or a retired "id.old-1", gives an empty result.
std::optional<GuideLanguage> guide_language(const Path& project_data, const Path& path) {
  for (GuideLanguage language : {GuideLanguage::English, GuideLanguage::Indonesian}) {
    // The paths are compared as written first, which needs no disk access and works even when the
    // folder does not exist yet.
    if (is_same_folder_path(path, guide_folder(project_data, language))) return language;
  }
  std::error_code error;
  // The second pass catches paths that reach the same place through links. If /home/data links to
  // /mnt/data, then /mnt/data/guide/id matches only once project_data is resolved. canonical fails
  // for a path that does not exist, and such a path is reported as no guide.
  const Path data = std::filesystem::canonical(project_data, error);
  if (error) return std::nullopt;
  const Path resolved = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  for (GuideLanguage language : {GuideLanguage::English, GuideLanguage::Indonesian}) {
    if (is_same_folder_path(resolved, guide_folder(data, language))) return language;
  }
  return std::nullopt;
}

// Renames folder to the first free name beside it: with "id.old-1" and "id.old-2" present it
// becomes "id.old-3". A gap is filled again if an earlier one was deleted, so the numbers do not
// reliably show age.
Status retire_old_guide(ProjectFs& fs, const Path& folder, std::string_view name) {
  for (unsigned n = 1;; ++n) {
    const Path candidate = folder.parent_path() / (std::string(name) + ".old-" + std::to_string(n));
    auto entry = fs.stat(candidate);
    // Only a name known to be taken moves the loop on. A failed stat goes straight to the rename,
    // whose error is then returned; skipping on failure could keep the loop running without end.
    if (entry && entry.value()) continue;
    return fs.rename_retrying(folder, candidate);
  }
}

}  // namespace vorin

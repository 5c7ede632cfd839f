/*
 * Turns a clipped page or file into a file of the project's research folder and returns it as the
 * rescanned project lists it. Both writers take the project lock first, create or find the file,
 * and finish in saved_at, which relies on that lock being held. Picture links are rewritten by a
 * separate function that works on text alone.
 */
#include "core/clipping/clip_note.hpp"

#include "core/assets/image_links.hpp"
#include "core/binder/file_names.hpp"
#include "core/project/project_rescan.hpp"
#include "core/research/front_matter_block.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_store.hpp"
#include "core/values/object_id.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

std::string rewrite_clip_pictures(std::string_view text, const std::vector<ClipPictureLink>& links) {
  std::string out;
  std::size_t copied = 0;
  for (const ImageLink& image : image_links_in_text(text)) {
    const ClipPictureLink* link = nullptr;
    // When a destination is listed twice, the first link wins.
    for (const ClipPictureLink& candidate : links) {
      if (candidate.destination == image.destination) {
        link = &candidate;
        break;
      }
    }
    // Without a link nothing is copied yet; the picture goes out unchanged with the next stretch
    // of text.
    if (link == nullptr) continue;
    out.append(text.substr(copied, image.start - copied));
    out += "![" + image.alt + "](" + link->asset_link + ")";
    copied = image.end;
  }
  out.append(text.substr(copied));
  return out;
}

namespace {

// The project rescanned, and the item at `path` with the listing it stands in.
Result<WebClipSaved> saved_at(ProjectState& state, const std::string& path, std::uint32_t images,
                              std::uint32_t images_skipped) {
  (void)project_rescan(state);
  // Read after the rescan, so that a file just written is among the items.
  const std::vector<ResearchItem> items = TRY(research_index_items(state));
  WebClipSaved saved;
  saved.item = TRY(research_item_at_path(items, path));
  saved.listing = research_listing_of(items);
  saved.images = images;
  saved.images_skipped = images_skipped;
  return saved;
}

}  // namespace

Result<WebClipSaved> write_clip_note(OpenProject& project, const ClipNote& note) {
  ProjectGuard state = project_lock(project);
  // A project without a clock of its own uses the system's.
  const std::shared_ptr<ProjectClock> clock = state->clock ? state->clock : system_project_clock();
  const std::string fetched = format_rfc3339(clock->now_local(), Fraction::None);
  // Candidates that already name a node of the project are rejected.
  const std::string id =
      new_object_id([&](std::string_view candidate) { return state->store.nodes.count(std::string(candidate)) != 0; });
  const std::string content = front_matter_block({{"id", id},
                                                  {"title", note.title},
                                                  {"source", note.source},
                                                  {"fetched", fetched},
                                                  {"byline", note.byline},
                                                  {"site", note.site}}) +
                              note.body;
  const std::string path = TRY(research_create_file(*state, file_stem_or_file(note.title), "md", content));
  return saved_at(*state, path, note.images, note.images_skipped);
}

Result<WebClipSaved> store_clip_file(OpenProject& project, std::string_view stem, std::string_view extension,
                                     std::string_view bytes) {
  ProjectGuard state = project_lock(project);
  // Bytes already stored lead to the existing file, so clipping the same file twice adds no copy.
  std::optional<std::string> path = TRY(research_file_scan(*state, bytes));
  if (!path) path = TRY(research_create_file(*state, file_stem_or_file(stem), extension, bytes));
  return saved_at(*state, *path, 0, 0);
}

}  // namespace vorin

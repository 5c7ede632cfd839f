#pragma once
// A clipped page as a research note: its front matter (id, title, source,
// fetched, byline, site) and its body, whose pictures point at the assets they
// were stored as.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/clipping/web_clip_result.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// A picture of the page stored as an asset: its destination as the Markdown
// writes it, and the link to the asset from a note in the research folder.
struct ClipPictureLink {
  std::string destination;
  std::string asset_link;
};

// Every picture whose destination has a link points at its asset instead
// ("![alt](asset link)", its title dropped); the rest stays as written.
std::string rewrite_clip_pictures(std::string_view text, const std::vector<ClipPictureLink>& links);

struct ClipNote {
  std::string title;
  std::optional<std::string> source;
  std::optional<std::string> byline;
  std::optional<std::string> site;
  std::string body;
  std::uint32_t images = 0;
  std::uint32_t images_skipped = 0;
};

// Writes "research/<title>.md" (the next free name) with a new id and the
// time of writing by the project's clock, under the project lock.
Result<WebClipSaved> write_clip_note(OpenProject& project, const ClipNote& note);

// Stores a PDF or picture fetched as the page itself: the research file that
// already holds these bytes, or a new "research/<stem>.<extension>".
Result<WebClipSaved> store_clip_file(OpenProject& project, std::string_view stem, std::string_view extension,
                                     std::string_view bytes);

}  // namespace vorin

#pragma once
// The web clip: a page fetched and read (page clipping), then stored in the
// research folder as a note with its pictures as assets, or as a file; and
// pasted text stored as such a note. Failures of the page are answers
// ("failed" with a reason), failures of the project are errors.

#include <string_view>

#include "base/result.hpp"
#include "core/clipping/page_clip.hpp"
#include "core/clipping/web_clip_result.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// Fetches and stores `url`; `cancel` set before storing begins answers
// "cancelled" with nothing stored. Blocks; runs off the command workers.
Result<WebClipResult> web_clip(OpenProject& project, std::string_view url, bool images,
                               const ClipCancelFlag& cancel);

// The same from a fetcher already built (tests hand in their own).
Result<WebClipResult> web_clip_with(OpenProject& project, const std::shared_ptr<const ClipFetcher>& fetcher,
                                    std::string_view url, bool images, const ClipCancelFlag& cancel);

// What every later web_clip of this process builds its client with (test commands of
// vorin-ipc only: names resolved to loopback addresses counted as public).
void set_web_clip_test_options(ClipClientTestOptions options);

// Text the writer already has, as a clip note; `url` may be empty.
Result<WebClipResult> web_clip_text(OpenProject& project, std::string_view url, std::string_view title,
                                    std::string_view text);

}  // namespace vorin

/*
 * Reports only whether xdg-open could be started, not whether a page was shown.
 */
#include "core/app/open_in_browser.hpp"

#include "platform/process/start_detached.hpp"

namespace vorin {

Result<void, std::string> open_in_browser(const std::string& url) {
  if (!start_detached("xdg-open", url).ok()) return std::string("the browser didn't open");
  return {};
}

}  // namespace vorin

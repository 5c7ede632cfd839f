/*
 * Gives each failure reason its text name.
 */
#include "core/clipping/web_clip_error.hpp"

namespace vorin {

// The names equal those in the JSON form in web_clip_result.hpp; a change belongs in both.
std::string_view web_clip_reason_text(WebClipReason reason) {
  switch (reason) {
    case WebClipReason::bad_url: return "bad_url";
    case WebClipReason::offline: return "offline";
    case WebClipReason::timeout: return "timeout";
    case WebClipReason::tls: return "tls";
    case WebClipReason::http: return "http";
    case WebClipReason::too_large: return "too_large";
    case WebClipReason::unsupported: return "unsupported";
    case WebClipReason::redirect: return "redirect";
    case WebClipReason::no_article: return "no_article";
    case WebClipReason::cancelled: return "cancelled";
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return "offline";
}

}  // namespace vorin

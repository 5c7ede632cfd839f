#pragma once
// Why a web clip failed: a reason and, for some reasons, a detail text (the HTTP client's
// error chain, a status code, a media type).

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

enum class WebClipReason { bad_url, offline, timeout, tls, http, too_large, unsupported, redirect, no_article, cancelled };

struct WebClipError {
  WebClipReason reason = WebClipReason::offline;
  std::optional<std::string> detail;
  bool operator==(const WebClipError&) const = default;
};

// "bad_url", "offline", ... as the failed answer writes it.
std::string_view web_clip_reason_text(WebClipReason reason);

template <class T>
using ClipResult = Result<T, WebClipError>;

inline WebClipError clip_failure(WebClipReason reason, std::optional<std::string> detail = std::nullopt) {
  return WebClipError{reason, std::move(detail)};
}

}  // namespace vorin

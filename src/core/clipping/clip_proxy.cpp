#include "core/clipping/clip_proxy.hpp"

#include <cstdlib>
#include <string_view>

#include "base/ascii.hpp"

namespace vorin {
namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool no_proxy_covers(std::string_view list, std::string host) {
  while (host.ends_with('.')) host.pop_back();
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  host = ascii_lowered(host);
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find_first_of(", ", at);
    if (end == std::string_view::npos) end = list.size();
    std::string entry = ascii_lowered(list.substr(at, end - at));
    at = end + 1;
    if (entry.empty()) continue;
    if (entry == "*") return true;
    while (entry.starts_with('.')) entry.erase(0, 1);
    while (entry.ends_with('.')) entry.pop_back();
    if (entry.starts_with('[') && entry.ends_with(']')) entry = entry.substr(1, entry.size() - 2);
    if (host == entry || (host.size() > entry.size() && host.ends_with(entry) &&
                          host[host.size() - entry.size() - 1] == '.'))
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> environment_proxy_for(const Url& url) {
  if (!url.host) return std::nullopt;
  const auto no_proxy = env("no_proxy") ? env("no_proxy") : env("NO_PROXY");
  if (no_proxy && no_proxy_covers(*no_proxy, url.host->text)) return std::nullopt;
  std::optional<std::string> proxy;
  if (url.scheme == "http") proxy = env("http_proxy");
  else if (url.scheme == "https") proxy = env("https_proxy") ? env("https_proxy") : env("HTTPS_PROXY");
  if (!proxy) proxy = env("all_proxy") ? env("all_proxy") : env("ALL_PROXY");
  return proxy;
}

}  // namespace vorin

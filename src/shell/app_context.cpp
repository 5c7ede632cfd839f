/*
 * Gathers the program's identity, window table, policy, updater settings and front end into one
 * value, and looks up window entries in it.
 */
#include "shell/app_context.hpp"

#include <vector>

#include "core/app/app_identity.hpp"
#include "core/app/updater_settings.hpp"
#include "shell/logic/content_security_policy.hpp"

namespace vorin {

AppContext build_app_context() {
  std::vector<std::string_view> hashes;
  for (const auto h : embedded_script_hashes()) hashes.push_back(h);
  for (const auto h : embedded_inline_script_hashes()) hashes.push_back(h);
  return AppContext{kProductName,
                    kAppVersion,
                    kAppIdentifier,
                    kWindowTable,
                    content_security_policy(hashes),
                    updater_settings(),
                    embedded_frontend_files()};
}

const WindowConfig* find_window_config(const AppContext& context, std::string_view label) {
  // The first match wins; the pointer refers to the table behind the span, not to a copy held in
  // `context`.
  for (const auto& w : context.windows)
    if (w.label == label) return &w;
  return nullptr;
}

}  // namespace vorin

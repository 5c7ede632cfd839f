/*
 * Assembles the AI service from the application state and keeps it in the state's service slot, so
 * the parts are gathered when that slot has to build. The data folder and the credential store
 * name both depend on the profile, which keeps profiles apart. Any part that fails ends the build
 * with its error.
 */
#include "commands/app/ai_service_handle.hpp"

#include "commands/app/secret_key_store.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_provider_origins.hpp"
#include "core/app/app_identity.hpp"
#include "core/app/data_folders.hpp"
#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

namespace {

Result<std::shared_ptr<AiHttp>> build_ai_transport(AppState& state) {
  // A transport factory set on the state replaces the HTTP client altogether.
  if (state.ai_transport()) return state.ai_transport()();
  auto http = ai_http_new(ai_provider_origins(), AiHttpLimits{}, true);
  if (!http.ok()) return http.error();
  return std::make_shared<AiHttp>(std::move(http.value()));
}

Result<std::shared_ptr<AiService>> build_ai_service(AppState& state) {
  auto data = app_data_dir(state.env());
  if (!data.ok()) return AppError::io("app data", OsError::custom("no app data folder: " + data.error()));
  std::filesystem::path folder = data.value();
  const auto profile = profile_from_env(state.env());
  // With a profile "work" the service's folder is "profiles/work" inside the data folder; without
  // one it is the data folder itself.
  if (profile) folder = folder / "profiles" / *profile;
  const std::string service_name = keychain_service_name(kAppIdentifier, profile);
  AiServiceParts parts;
  parts.data_dir = std::move(folder);
  parts.files = make_disk_fs();
  parts.keys = state.key_store(service_name);
  // The state's own key store comes first; the default one is made only when the state gives none.
  if (!parts.keys) parts.keys = secret_key_store(service_name);
  parts.http = TRY(build_ai_transport(state));
  // Holds the state by reference, so the state must outlive the service.
  parts.browser = [&state](const std::string& url) { return state.open_url(url); };
  return ai_service_new(std::move(parts));
}

}  // namespace

Result<std::shared_ptr<AiService>> ai_service_handle(AppState& state) {
  return state.ai_service_slot().get_or_build([&state] { return build_ai_service(state); });
}

Result<std::string> open_project_id(AppState& state) {
  auto slot = state.lock_project_slot();
  if (slot.empty()) return AppError::no_project();
  return project_lock(*slot.project())->config.id;
}

}  // namespace vorin

// The language-pack commands: the packs' status, download and cancel, import and removal, the
// thesaurus lookup, the grammar packs' payloads, the personal dictionary and the ignored rules.
// Each reaches the packs through the one pack manager of its data folder, made on first use.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/log_line.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/signed_release.hpp"
#include "core/files/disk_fs.hpp"
#include "core/language_packs/grammar_payloads.hpp"
#include "core/language_packs/http_pack_source.hpp"
#include "core/language_packs/pack_download.hpp"
#include "core/language_packs/pack_install.hpp"
#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/pack_word_lists.hpp"
#include "core/language_packs/thesaurus_lookup.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// The payload is the whole PacksStatus as JSON, so a listener has the new state without asking for
// it.
constexpr char kPacksChangedEvent[] = "vorin://packs-changed";

// The packs' data folder: app local data, or its "profiles"/name when a profile is active.
IpcResult<std::filesystem::path> packs_data_folder(const EnvLookup& env) {
  auto local = app_local_data_dir(env);
  // A local data folder that can't be found fails every command here that needs the manager, as an
  // io error carrying the lookup's own text.
  if (!local.ok()) return to_ipc_error(AppError::io("app_local_data_dir", OsError::custom(local.error())));
  std::filesystem::path folder = local.value();
  // A local folder /data/app with the profile draft gives /data/app/profiles/draft, so each
  // profile has packs and a manager of its own.
  if (auto profile = profile_from_env(env)) folder = folder / "profiles" / *profile;
  return folder;
}

// One manager per data folder for the whole process: every caller of that folder shares it.
IpcResult<SharedPackManager> packs_manager(AppState& app) {
  auto folder = packs_data_folder(app.env());
  if (!folder.ok()) return std::move(folder).error();
  static std::mutex mutex;
  // The map is allocated once and never freed, so no destructor takes it away at process exit
  // while another thread may still be using it.
  static auto* managers = new std::map<std::filesystem::path, SharedPackManager>();
  {
    // The lock covers only the lookup. Loading runs without it, so a slow load for one folder
    // doesn't hold up callers whose manager is already in the map.
    const std::lock_guard lock(mutex);
    if (auto found = managers->find(folder.value()); found != managers->end()) return found->second;
  }
  // Taken by the call that makes the manager. Later callers get the same manager and with it this
  // sender, not one of their own.
  SendEvent send = app.send_event();
  auto made = load_packs_state(
      std::make_shared<DiskFs>(), folder.value(), signing_public_key(app.env()),
      [] { return std::chrono::system_clock::now(); },
      [send](const PacksStatus& status) {
        // Without a sender the change goes unannounced, and a failed send is only logged, so
        // neither turns into an error of the pack operation.
        if (!send) return;
        if (!send(kPacksChangedEvent, to_json_string(status)).ok()) log_line("packs: event not sent");
      });
  const std::lock_guard lock(mutex);
  // Two first callers can both miss the lookup and load a manager each. try_emplace keeps the one
  // that gets here first and returns it to both; the other is let go, so the folder still has a
  // single shared manager.
  return managers->try_emplace(folder.value(), std::move(made)).first->second;
}

// Runs `op(PackManager&, values...)` with the manager of the app's data folder.
template <class Op, class... T>
auto with_packs(AppState& app, const Op& op, T&&... values)
    -> decltype(to_ipc_result(op(std::declval<PackManager&>(), std::forward<T>(values)...))) {
  // When no manager can be made, its error becomes the command's answer and op isn't called.
  // Otherwise op may answer a bare value or a Result with either error type, as to_ipc_result
  // brings them all to one form.
  auto manager = packs_manager(app);
  if (!manager.ok()) return std::move(manager).error();
  return to_ipc_result(op(*manager.value(), std::forward<T>(values)...));
}

IpcResult<PacksStatus> run_packs_status(AppState& app) {
  return with_packs(app, [](PackManager& m) { return packs_status(m); });
}

IpcResult<PacksStatus> run_pack_download(AppState& app, PackId id) {
  // This doesn't go through with_packs because pack_download takes the shared handle itself, where
  // op would get only a reference to the manager.
  auto manager = packs_manager(app);
  if (!manager.ok()) return std::move(manager).error();
  auto url = pack_manifest_url(app.env());
  // Checked before pack_download is called, so no download begins for an address that can't be
  // used.
  if (!url) return to_ipc_error(AppError::invalid("the pack manifest address does not parse"));
  return pack_download(manager.value(), id, http_pack_source(std::move(*url)));
}

IpcResult<PacksStatus> run_pack_cancel(AppState& app, PackId id) {
  return with_packs(app, [](PackManager& m, PackId pack) { return pack_cancel(m, pack); }, id);
}

IpcResult<PacksStatus> run_pack_import(AppState& app, PackId id, const std::string& path,
                                       const std::optional<std::string>& signature_path) {
  return with_packs(app, pack_import, id, path, signature_path);
}

IpcResult<PacksStatus> run_pack_remove(AppState& app, PackId id) { return with_packs(app, pack_remove, id); }

IpcResult<std::string> run_pack_wasm_bytes(AppState& app, PackId id) { return with_packs(app, pack_wasm_bytes, id); }

IpcResult<std::string> run_pack_grammar_json(AppState& app, PackId id) {
  return with_packs(app, pack_grammar_json, id);
}

IpcResult<ThesaurusResult> run_thesaurus_lookup(AppState& app, const std::string& word,
                                                const std::optional<std::string>& lang) {
  return with_packs(app, thesaurus_lookup, word, lang);
}

IpcResult<PacksStatus> run_pack_dict_add(AppState& app, const std::string& word) {
  return with_packs(app, pack_dict_add, word);
}

IpcResult<PacksStatus> run_pack_dict_remove(AppState& app, const std::string& word) {
  return with_packs(app, pack_dict_remove, word);
}

IpcResult<PacksStatus> run_pack_rule_ignore(AppState& app, const std::string& rule) {
  return with_packs(app, pack_rule_ignore, rule);
}

IpcResult<PacksStatus> run_pack_rule_restore(AppState& app, const std::string& rule) {
  return with_packs(app, pack_rule_restore, rule);
}

// The arguments are listed in the order of the run function's parameters after AppState, while the
// keys are the front end's names, so signaturePath fills signature_path. pack_cancel is the one
// entry made with command instead of blocking_command; its body still goes through packs_manager,
// which loads the pack state if no earlier call has.
const CommandDef kLanguagePackCommands[] = {
    {"packs_status", blocking_command(run_packs_status)},
    {"pack_download", blocking_command(run_pack_download, arg<PackId>("id"))},
    {"pack_cancel", command(run_pack_cancel, arg<PackId>("id"))},
    {"pack_import", blocking_command(run_pack_import, arg<PackId>("id"), arg<std::string>("path"),
                                     arg<std::optional<std::string>>("signaturePath"))},
    {"pack_remove", blocking_command(run_pack_remove, arg<PackId>("id"))},
    {"pack_wasm_bytes", blocking_command(run_pack_wasm_bytes, arg<PackId>("id"))},
    {"pack_grammar_json", blocking_command(run_pack_grammar_json, arg<PackId>("id"))},
    {"thesaurus_lookup",
     blocking_command(run_thesaurus_lookup, arg<std::string>("word"), arg<std::optional<std::string>>("lang"))},
    {"pack_dict_add", blocking_command(run_pack_dict_add, arg<std::string>("word"))},
    {"pack_dict_remove", blocking_command(run_pack_dict_remove, arg<std::string>("word"))},
    {"pack_rule_ignore", blocking_command(run_pack_rule_ignore, arg<std::string>("rule"))},
    {"pack_rule_restore", blocking_command(run_pack_rule_restore, arg<std::string>("rule"))},
};

}  // namespace

void add_language_pack_commands(CommandTable& table) { table.add(kLanguagePackCommands); }

}  // namespace vorin

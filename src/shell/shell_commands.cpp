// The commands the shell answers itself because they need the window or the platform's font
// database: `fonts_list` and `window_vibrancy_set`.

#include <fontconfig/fontconfig.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "core/app/app_identity.hpp"
#include "shell/logic/system_fonts.hpp"
#include "shell/logic/window_vibrancy.hpp"
#include "shell/shell_dispatch.hpp"
#include "shell/window_background.hpp"

namespace vorin {
namespace {

// Lists the installed faces through a fontconfig configuration of its own, which it loads and
// destroys here, so the process-wide current one is left alone. Only a failed load is an error; a
// null font set gives an empty list.
Result<std::vector<FontFace>, std::string> scan_installed_fonts() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::string("the font configuration did not load");
  FcPattern* pattern = FcPatternCreate();
  // Only these two properties are fetched, so the loop can read nothing else from the listed
  // patterns.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  std::vector<FontFace> faces;
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FontFace face;
      FcChar8* family = nullptr;
      // The string belongs to the font set, so it is copied into the face before the set is
      // destroyed.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        face.family = reinterpret_cast<const char*>(family);
      // Fontconfig may leave spacing out; such a face keeps this default and counts as not
      // monospace.
      int spacing = FC_PROPORTIONAL;
      if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch)
        face.monospace = spacing == FC_MONO || spacing == FC_CHARCELL;
      faces.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return faces;
}

// Scans on a detached thread so the main thread does not wait for it. The reply is captured by
// copy, because the caller's reference may be gone by the time the thread runs, and it is called
// from that thread.
void fonts_list(const ReplyFn& reply) {
  std::thread([reply] {
    auto fonts = cached_system_fonts(scan_installed_fonts);
    if (!fonts) {
      reject_with_error(reply, "io", fonts.error().message);
      return;
    }
    reply(true, system_fonts_to_json(*fonts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }).detach();
}

void window_vibrancy_set(Shell& shell, const std::string& args_json, const ReplyFn& reply) {
  constexpr std::string_view cmd = "window_vibrancy_set";
  nlohmann::json args;
  try {
    args = nlohmann::json::parse(args_json);
  } catch (const nlohmann::json::exception&) {
    // Unreadable JSON becomes null, which the object check below reports as a missing `effect`.
    args = nullptr;
  }
  if (!args.is_object() || !args.contains("effect")) return reject_invalid_args(reply, "effect", cmd, "missing field `effect`");
  if (!args["effect"].is_string())
    return reject_invalid_args(reply, "effect", cmd, "invalid type: expected one of mica, acrylic, none");
  const auto effect = parse_vibrancy_effect(args["effect"].get<std::string>());
  if (!effect) return reject_invalid_args(reply, "effect", cmd, "unknown variant, expected one of mica, acrylic, none");
  if (!args.contains("dark")) return reject_invalid_args(reply, "dark", cmd, "missing field `dark`");
  if (!args["dark"].is_boolean()) return reject_invalid_args(reply, "dark", cmd, "invalid type: expected a boolean");
  // Runs only after both fields have passed, so a rejected call leaves the window as it was.
  apply_window_background(shell);
  reply(true, vibrancy_result_to_json(vibrancy_result(*effect)).dump());
}

}  // namespace

// True means the command is taken and its reply is settled or on its way; false leaves the reply
// unused for the dispatcher to pass on.
bool run_shell_command(Shell& shell, const std::string& cmd, const std::string& args_json, const ReplyFn& reply) {
  if (cmd == "fonts_list") {
    fonts_list(reply);
    return true;
  }
  if (cmd == "window_vibrancy_set") {
    window_vibrancy_set(shell, args_json, reply);
    return true;
  }
  return false;
}

}  // namespace vorin

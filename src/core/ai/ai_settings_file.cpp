/*
 * Turns ai.json into an AiFile and back. A load reads the bytes, parses them, repairs the JSON
 * tree in place and only then decodes the whole record, so that one damaged element does not fail
 * the typed read. A missing or unreadable file ends as defaults, and the id check at the end of
 * the load writes those to disk. Loads and saves take no lock themselves.
 */
#include "core/ai/ai_settings_file.hpp"

#include <cerrno>
#include <chrono>
#include <vector>

#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"
#include "platform/random/random.hpp"

namespace vorin {

namespace {

// The most of ai.json a load reads; a larger file is refused, not parsed.
constexpr std::uint64_t kSettingsReadCap = 16ull * 1024 * 1024;

template <class T>
bool reads_as(const nlohmann::json& value) {
  return read_json_value<T>(value).ok();
}

// Keeps the elements of an array that read as T.
template <class T>
void keep_readable(nlohmann::json& array) {
  // Order is kept: ["synopses", "x", "scene_text"] read as AiSend becomes ["synopses",
  // "scene_text"]. Callers make sure the value is an array first.
  nlohmann::json kept = nlohmann::json::array();
  for (auto& element : array) {
    if (reads_as<T>(element)) kept.push_back(std::move(element));
  }
  array = std::move(kept);
}

void repair_consents(nlohmann::json& consents) {
  if (!consents.is_object()) return;  // left as it is: the read fails
  for (auto it = consents.begin(); it != consents.end();) {
    if (!it->is_array()) *it = nlohmann::json::array();
    keep_readable<AiProviderId>(*it);
    // A project left with no readable provider loses its entry; erase returns the next position,
    // so the loop must not step again.
    it = it->empty() ? consents.erase(it) : std::next(it);
  }
}

void repair_consent_sends(nlohmann::json& file) {
  auto found = file.find("consent_sends");
  if (found == file.end()) return;
  if (!found->is_object()) {
    file.erase(found);
    return;
  }
  for (auto& project : *found) {
    if (!project.is_object()) project = nlohmann::json::object();
    for (auto it = project.begin(); it != project.end();) {
      // The key itself is decoded as a provider, since one unknown name would otherwise fail the
      // read of the whole map. Unlike in consents, a known provider whose list ends empty stays,
      // with no kinds.
      if (!reads_as<AiProviderId>(nlohmann::json(it.key()))) {
        it = project.erase(it);
        continue;
      }
      if (!it->is_array()) *it = nlohmann::json::array();
      keep_readable<AiSend>(*it);
      ++it;
    }
  }
}

template <class T>
void null_unless_readable(nlohmann::json& file, const char* key) {
  auto found = file.find(key);
  // These members are optional, so null reads as not set and the rest of the file survives.
  if (found != file.end() && !found->is_null() && !reads_as<T>(*found)) *found = nullptr;
}

void repair(nlohmann::json& file) {
  if (auto consents = file.find("consents"); consents != file.end()) repair_consents(*consents);
  if (auto custom = file.find("custom"); custom != file.end() && custom->is_array()) {
    keep_readable<AiCustomModel>(*custom);
  }
  if (auto endpoints = file.find("endpoints"); endpoints != file.end()) {
    if (endpoints->is_array()) {
      keep_readable<AiEndpoint>(*endpoints);
    } else {
      file.erase(endpoints);
    }
  }
  repair_consent_sends(file);
  null_unless_readable<AiModelRef>(file, "model");
  null_unless_readable<ChatgptSaved>(file, "chatgpt");
  null_unless_readable<AiOpenrouterRoute>(file, "openrouter");
}

bool is_host_id(std::string_view id) {
  // 32 digits are the 16 bytes load_ai_settings asks of bytes_to_text, two digits a byte;
  // upper-case digits are refused.
  if (id.size() != 32) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::int64_t seconds_since_epoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // A clock set before 1970 gives 0, so the suffix of the moved file never has a minus sign.
  return seconds < 0 ? 0 : seconds;
}

}  // namespace

const AiEndpoint* saved_endpoint(const AiFile& settings) {
  return settings.endpoints.empty() ? nullptr : &settings.endpoints.front();
}

std::filesystem::path ai_settings_path(const std::filesystem::path& folder) { return folder / "ai.json"; }

std::optional<AiFile> ai_settings_parse(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed.ok() || !parsed.value().is_object()) return std::nullopt;
  nlohmann::json file = std::move(parsed).value();
  repair(file);
  auto settings = read_json_value<AiFile>(file);
  if (!settings.ok()) {
    log_warning("ai.json unreadable (line " + std::to_string(settings.error().line) + ")");
    return std::nullopt;
  }
  return std::move(settings).value();
}

std::string write_ai_settings(const AiFile& settings) {
  std::string text = to_json_string(settings, JsonLayout::pretty);
  text.push_back('\n');
  return text;
}

Status ai_settings_save(ProjectFs& fs, const std::filesystem::path& folder, const AiFile& settings) {
  if (auto made = fs.create_dir_all(folder); !made.ok()) return AppError::io(folder.string(), made.error());
  return fs.write_atomic(ai_settings_path(folder), write_ai_settings(settings));
}

Result<AiFile> load_ai_settings(ProjectFs& fs, const std::filesystem::path& folder) {
  const auto path = ai_settings_path(folder);
  AiFile settings;
  auto bytes = fs.read_regular_capped(path, kSettingsReadCap);
  if (!bytes.ok()) {
    // Only a missing file may go on with defaults. After another read error the file may still
    // hold good settings, which the save below would replace.
    if (bytes.error().code != ENOENT) return AppError::io(path.string(), bytes.error());
  } else if (bytes.value().size() > kSettingsReadCap) {
    // An oversized file stays where it is and the load fails, whereas an unreadable one is moved
    // aside.
    return AppError::io(path.string(), OsError::custom(kFileTooLarge));
  } else if (auto parsed = ai_settings_parse(bytes.value())) {
    settings = std::move(*parsed);
  } else {
    log_warning("ai.json unreadable: moved aside, starting fresh");
    auto aside = path;
    aside += ".bad-" + std::to_string(seconds_since_epoch());
    // The rename has to succeed before anything is saved, or the fresh file would overwrite the
    // damaged one.
    TRY(fs.rename_retrying(path, aside));
  }
  // Default settings have an empty host_id, so this one check also creates the file when it was
  // missing or moved aside. A good id means the load writes nothing.
  if (!is_host_id(settings.host_id)) {
    settings.host_id = bytes_to_text(16);
    TRY(ai_settings_save(fs, folder, settings));
  }
  return settings;
}

std::string bytes_to_text(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  random_fill(bytes.data(), bytes.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (const unsigned char b : bytes) {
    // High half first: byte 0x3f gives 3, then 15, so "3f".
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xf]);
  }
  return text;
}

}  // namespace vorin

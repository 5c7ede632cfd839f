/*
 * Builds the calendars shown on the timeline from the project's settings, without ever failing as
 * a whole. Each setting is first read from the kept values into a CalendarConfig and then resolved
 * into a Calendar; a failure at either step adds a warning, leaving the primary Gregorian or the
 * secondary absent.
 */
#include "core/calendars/calendar_bundle.hpp"

#include "platform/json/json_io.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

// An empty result means either not set, which is silent, or unreadable, which adds a warning.
std::optional<CalendarConfig> read_setting(const ProjectConfig& config, const std::string& key,
                                           std::vector<std::string>& warnings) {
  const auto it = config.kept.find(key);
  if (it == config.kept.end() || it->second.is_null()) return std::nullopt;
  auto read = read_json_value<CalendarConfig>(it->second);
  if (!read) {
    warnings.push_back("vorin.yaml: `" + key + "` could not be read (" + read.error().text() + ")");
    return std::nullopt;
  }
  return *read;
}

}  // namespace

LabelLang label_lang_of(std::string_view lang) {
  std::string lower(lang);
  // Only ASCII letters are lowered: "ID-id" becomes "id-id" and counts as Indonesian, while "idn"
  // does not.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "id" || lower.starts_with("id-") ? LabelLang::indonesian : LabelLang::english;
}

LabelLang timeline_label_lang(const std::optional<std::string>& timeline_lang, const ProjectConfig& config) {
  return label_lang_of(timeline_lang ? *timeline_lang : config.lang);
}

CalendarBundle timeline_calendars_info(const ProjectConfig& config, LabelLang lang) {
  CalendarBundle bundle;
  // Set before anything can fail, so that the Gregorian fallback still has its labels in the
  // requested language.
  bundle.primary.lang = lang;
  const auto primary = read_setting(config, "calendar", bundle.warnings);
  const auto secondary = read_setting(config, "secondary_calendar", bundle.warnings);
  // A missing or unreadable setting becomes the default config, which is Gregorian.
  bundle.primary_config = primary.value_or(CalendarConfig{});
  auto calendar = read_calendar_config(bundle.primary_config, lang);
  if (calendar) {
    bundle.primary = std::move(calendar).value();
  } else {
    bundle.warnings.push_back("vorin.yaml: `calendar` is not usable (" + calendar.error().message() +
                              "); Gregorian is shown");
  }
  // Kept even when resolving fails below, so `secondary_config` can be set while `secondary` is
  // empty.
  bundle.secondary_config = secondary;
  if (secondary) {
    auto second = read_calendar_config(*secondary, lang);
    if (second) {
      bundle.secondary = std::move(second).value();
    } else {
      bundle.warnings.push_back("vorin.yaml: `secondary_calendar` is not usable (" + second.error().message() + ")");
    }
  }
  return bundle;
}

}  // namespace vorin

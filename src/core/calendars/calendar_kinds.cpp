/*
 * Sorts calendar systems into groups and maps each to its platform identifier and era codes. The
 * date code asks for the group first, then passes the identifier to the world calendar functions.
 */
#include "core/calendars/calendar_kinds.hpp"

namespace vorin {

// Defined by exclusion: a new CalendarSystem value counts as a world calendar at once, yet gets
// "gregory" and no eras until the switches below list it.
bool is_world_calendar(CalendarSystem system) {
  return system != CalendarSystem::gregorian && system != CalendarSystem::relative &&
         system != CalendarSystem::custom;
}

// A subset of the world calendars, so callers that treat the two differently must test this one
// first.
bool is_cycle_calendar(CalendarSystem system) {
  return system == CalendarSystem::chinese || system == CalendarSystem::dangi;
}

std::string_view cldr_calendar_id(CalendarSystem system) {
  switch (system) {
    case CalendarSystem::japanese: return "japanese";
    case CalendarSystem::hijri_umm_al_qura: return "islamic-umalqura";
    case CalendarSystem::hijri_tabular: return "islamic-civil";
    case CalendarSystem::chinese: return "chinese";
    case CalendarSystem::dangi: return "dangi";
    case CalendarSystem::hebrew: return "hebrew";
    case CalendarSystem::buddhist: return "buddhist";
    case CalendarSystem::persian: return "persian";
    default: return "gregory";
  }
}

// The lists are static, so the returned reference stays valid. The cycle calendars get the empty
// list and so accept no era name.
const std::vector<std::string_view>& world_era_codes(CalendarSystem system) {
  static const std::vector<std::string_view> kJapanese = {"reiwa", "heisei", "showa", "taisho", "meiji"};
  static const std::vector<std::string_view> kHijri = {"ah"};
  static const std::vector<std::string_view> kHebrew = {"am"};
  static const std::vector<std::string_view> kBuddhist = {"be"};
  static const std::vector<std::string_view> kPersian = {"ap"};
  static const std::vector<std::string_view> kNone;
  switch (system) {
    case CalendarSystem::japanese: return kJapanese;
    case CalendarSystem::hijri_umm_al_qura:
    case CalendarSystem::hijri_tabular: return kHijri;
    case CalendarSystem::hebrew: return kHebrew;
    case CalendarSystem::buddhist: return kBuddhist;
    case CalendarSystem::persian: return kPersian;
    default: return kNone;
  }
}

}  // namespace vorin

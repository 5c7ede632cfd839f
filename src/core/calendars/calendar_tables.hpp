#pragma once
// The names calendars show: Gregorian months and weekdays in English and
// Indonesian, the world calendars' month and era labels, the cycle's stems
// and branches, and the Gregorian era list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/era_entry.hpp"

namespace vorin {

enum class LabelLang : std::uint8_t { english, indonesian };

// Month 0 is looked up as 1, above 12 as 12.
std::string_view gregorian_month_name(std::uint32_t month, LabelLang lang);
std::string_view gregorian_short_month_name(std::uint32_t month, LabelLang lang);
// 0 is Monday.
std::string_view gregorian_weekday_name(std::uint32_t index, LabelLang lang);
const std::vector<EraEntry>& gregorian_era_entries();
// 2024, or 45 BCE / 45 SM for the year -44.
std::string gregorian_year_label(std::int64_t year, LabelLang lang);

std::string_view hijri_month_label(std::uint32_t month);
std::string_view persian_month_label(std::uint32_t month);
// The program's numbering 1 to 13 (6 is Adar I).
std::string_view hebrew_month_label(std::uint32_t month);
std::string era_code_label(std::string_view code);
std::string cycle_year_name(std::int64_t cyclic_year);
std::string_view month_word(LabelLang lang);  // "Month" / "Bulan"
std::string_view day_word(LabelLang lang);    // "Day" / "Hari"

}  // namespace vorin

/*
 * Reads dates as writers type them. The strict stored form is tried first, then the same without
 * its circa words, then a stored date with a spaced time; only after that is the text folded, cut
 * into tokens and interpreted in the given calendar. Month and era names are folded exactly like
 * the input, so they can be compared character by character. The public readers differ in whether
 * unknown words are errors and in how failure is reported.
 */
#include "core/calendars/story_date_reader.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "base/utf8.hpp"
#include "core/calendars/story_sort.hpp"
#include "core/calendars/stored_when.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The order matters, as the first fitting word is cut. If "c" stood before "c.", it would match
// "c. 1850" and leave the dot in front of the year.
constexpr std::array<std::string_view, 9> kCircaWords = {"~",      "c.",        "ca.",    "circa", "c",
                                                         "ca",     "sekitar",   "kira-kira", "around"};

// Works on whole characters, so the tokenizer can step and look ahead by index without landing
// inside a UTF-8 sequence.
std::u32string to_u32(std::string_view text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    pos += decode_utf8(text, pos, c);
    out.push_back(c);
  }
  return out;
}

std::string to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
// ASCII is settled by ranges and only characters from 0xAA up need the Unicode lookup.
bool is_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xAA && is_alphabetic(c));
}

enum class TokenKind { number, time, month, era, era_word, day_word, unknown };

// The meaning of `value` depends on the kind: a signed number, minutes since midnight, a month
// counted from 1, or an index into the calendar's era list. `word` is filled for unknown tokens
// only, for the error message.
struct Token {
  TokenKind kind;
  std::int64_t value = 0;
  std::string word;
};

struct VocabularyEntry {
  std::u32string name;
  TokenKind kind;
  std::int64_t value;
};

// The names a reading looks for: the vocabulary, longest first, and each
// month's folded names for the prefix test of longer words.
struct Vocabulary {
  std::vector<VocabularyEntry> entries;
  std::vector<std::vector<std::u32string>> months;
};

// Collects month and era names in one list, sorted by length so that a name of several words is
// tried before a shorter one it begins with. The stable sort keeps months ahead of eras of equal
// length.
Vocabulary build_vocabulary(const Calendar& calendar) {
  Vocabulary vocabulary;
  const auto months = calendar_month_vocabulary(calendar);
  for (std::size_t m = 0; m < months.size(); ++m) {
    vocabulary.months.emplace_back();
    for (const std::string& name : months[m]) {
      std::u32string folded = to_u32(fold_era_text(name));
      vocabulary.entries.push_back({folded, TokenKind::month, static_cast<std::int64_t>(m + 1)});
      vocabulary.months.back().push_back(std::move(folded));
    }
  }
  const auto eras = calendar_era_names(calendar);
  for (std::size_t e = 0; e < eras.size(); ++e)
    vocabulary.entries.push_back({to_u32(fold_era_text(eras[e].name)), TokenKind::era, static_cast<std::int64_t>(e)});
  std::stable_sort(vocabulary.entries.begin(), vocabulary.entries.end(),
                   [](const VocabularyEntry& a, const VocabularyEntry& b) { return a.name.size() > b.name.size(); });
  return vocabulary;
}

// The vocabulary of a calendar: built once per thread for each built-in
// calendar and label language, afresh for each reading in a custom calendar.
const Vocabulary& vocabulary_of(const Calendar& calendar, Vocabulary& custom) {
  // The result refers to the caller's object, which must outlive its use. Caching it would be
  // wrong, since two custom calendars can have different months under the same system value.
  if (calendar.custom) return custom = build_vocabulary(calendar);
  constexpr std::size_t kSystems = static_cast<std::size_t>(CalendarSystem::custom) + 1;
  // Each thread fills its own slots, so no lock is needed. The array is sized by the `custom`
  // value, so every built-in system must have a lower number than that one.
  thread_local std::array<std::array<std::optional<Vocabulary>, 2>, kSystems> built;
  auto& slot = built[static_cast<std::size_t>(calendar.system)][calendar.lang == LabelLang::english ? 0 : 1];
  if (!slot) slot = build_vocabulary(calendar);
  return *slot;
}

// Gives nothing for empty text or at the first character that isn't a digit. The limit is compared
// after each digit, not just at the end.
std::optional<std::uint64_t> read_unsigned(std::u32string_view digits, std::uint64_t most) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char32_t c : digits) {
    if (!is_ascii_digit(c)) return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - U'0');
    if (v > most) return std::nullopt;
  }
  return v;
}

// At each position it tries separators, then full names, then numbers and times, and last a loose
// word. Names go before loose words because they may contain spaces, at which a loose word would
// stop.
Result<std::vector<Token>> tokenize(const Calendar& calendar, std::u32string_view text) {
  Vocabulary custom;
  const Vocabulary& vocabulary = vocabulary_of(calendar, custom);
  const auto& months = vocabulary.months;
  std::vector<Token> tokens;
  std::size_t i = 0;
  auto word_ends_at = [&](std::size_t end) { return end >= text.size() || !is_alphanumeric(text[end]); };
  while (i < text.size()) {
    const char32_t c = text[i];
    if (is_white_space(c) || c == U'/' || c == U',') {
      ++i;
      continue;
    }
    // A letter directly after a digit doesn't start a word, so it skips the full names and is
    // handled as a loose word below.
    const bool word_start = i == 0 || !is_alphanumeric(text[i - 1]);
    if (word_start && is_letter(c)) {
      bool matched = false;
      for (const VocabularyEntry& entry : vocabulary.entries) {
        if (entry.name.empty() || text.substr(i, entry.name.size()) != entry.name) continue;
        // The name must end where the word ends, or a short name would match the beginning of a
        // longer word.
        if (!word_ends_at(i + entry.name.size())) continue;
        tokens.push_back({entry.kind, entry.value, {}});
        i += entry.name.size();
        matched = true;
        break;
      }
      if (matched) continue;
    }
    // A dash directly before a digit is read as a minus sign. So 1850-6, which isn't a stored
    // form, becomes the numbers 1850 and -6 and is later refused for having two numbers without a
    // month.
    if (is_ascii_digit(c) || (c == U'-' && i + 1 < text.size() && is_ascii_digit(text[i + 1]))) {
      std::size_t end = i + 1;
      while (end < text.size() && is_ascii_digit(text[end])) ++end;
      const std::u32string_view run = text.substr(i, end - i);
      // A colon makes a time only with a digit after it: 14:05 becomes one token of 845 minutes.
      if (end + 1 < text.size() && text[end] == U':' && is_ascii_digit(text[end + 1])) {
        std::size_t minute_end = end + 1;
        while (minute_end < text.size() && is_ascii_digit(text[minute_end])) ++minute_end;
        // Holding both parts to 32 bits keeps the product below within 64 bits, so its size can be
        // compared before the value is narrowed.
        const auto hours = read_unsigned(run, UINT32_MAX);
        const auto minutes = read_unsigned(text.substr(end + 1, minute_end - end - 1), UINT32_MAX);
        if (!hours || !minutes || *minutes > 59 || *hours * 60 + *minutes > UINT32_MAX)
          return AppError::invalid("bad time");
        tokens.push_back({TokenKind::time, static_cast<std::int64_t>(*hours * 60 + *minutes), {}});
        i = minute_end;
        continue;
      }
      const bool negative = run[0] == U'-';
      const auto magnitude = read_unsigned(run.substr(negative ? 1 : 0), negative ? 9'223'372'036'854'775'808ULL
                                                                                  : 9'223'372'036'854'775'807ULL);
      if (!magnitude) return AppError::invalid("that number is too large");
      // The negation is done unsigned because the magnitude of the lowest 64-bit number has no
      // positive signed counterpart.
      const std::int64_t value = negative ? static_cast<std::int64_t>(0 - *magnitude) : static_cast<std::int64_t>(*magnitude);
      tokens.push_back({TokenKind::number, value, {}});
      i = end;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !is_white_space(text[end]) && text[end] != U',') ++end;
    std::u32string word(text.substr(i, end - i));
    i = end;
    while (!word.empty() && word.back() == U'.') word.pop_back();
    if (word.empty()) continue;
    std::optional<std::int64_t> month;
    // Words of three or more characters may shorten a month name, and the first month that fits
    // wins. In a calendar with the month Deepwinter, "deep." is read as that month.
    if (word.size() >= 3) {
      for (std::size_t m = 0; m < months.size() && !month; ++m)
        for (const std::u32string& name : months[m])
          if (name.starts_with(word)) {
            month = static_cast<std::int64_t>(m + 1);
            break;
          }
    }
    // A month comes before the fixed words. What is left is kept as an unknown token, since only
    // the next stage knows whether the reading is lenient.
    if (month) tokens.push_back({TokenKind::month, *month, {}});
    else if (word == U"era") tokens.push_back({TokenKind::era_word, 0, {}});
    else if (word == U"day" || word == U"hari") tokens.push_back({TokenKind::day_word, 0, {}});
    else tokens.push_back({TokenKind::unknown, 0, to_utf8(word)});
  }
  return tokens;
}

// A number or month with its place among the tokens, which later helps tell day from year.
struct Positioned {
  std::int64_t value;
  std::size_t position;
};

// Sorts the tokens by kind, then decides from the number count and the month what they mean. A
// repeated time, month or era replaces the earlier one, while numbers all count, so an extra
// number is an error. Unknown words are skipped in a lenient reading.
Result<StoryInstant> interpret(const Calendar& calendar, const std::vector<Token>& tokens, bool lenient, bool circa) {
  std::optional<std::uint32_t> time;
  std::optional<Positioned> month;
  std::optional<std::int64_t> era;
  std::vector<Positioned> numbers;
  bool era_word = false;
  bool day_word = false;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    const Token& t = tokens[p];
    switch (t.kind) {
      case TokenKind::unknown:
        if (!lenient) return AppError::invalid("unrecognised word: " + t.word);
        break;
      case TokenKind::time: time = static_cast<std::uint32_t>(t.value); break;
      case TokenKind::month: month = Positioned{t.value, p}; break;
      case TokenKind::era: era = t.value; break;
      case TokenKind::number: numbers.push_back({t.value, p}); break;
      case TokenKind::era_word: era_word = true; break;
      case TokenKind::day_word: day_word = true; break;
    }
  }
  const std::uint64_t day_minutes = static_cast<std::uint64_t>(calendar_hours_per_day(calendar)) * 60;
  if (time && *time >= day_minutes) return AppError::invalid("that time is past the end of the day");
  if (calendar.system == CalendarSystem::relative) {
    if (month || era) return AppError::invalid("a relative calendar counts days only");
    if (numbers.size() != 1) return AppError::invalid("write a day number, like Day 3");
    std::int64_t day = 0;
    // Day 1 is the epoch itself, hence the subtraction: with epoch 100, Day 3 is fixed day 102.
    // Zero and negative numbers reach back before it.
    if (__builtin_add_overflow(calendar.relative_epoch, numbers[0].value, &day) ||
        __builtin_sub_overflow(day, 1, &day))
      return AppError::invalid("that date is too far away");
    return check_fixed_day_range(day, time, time ? DatePrecision::minute : DatePrecision::day, circa);
  }
  if (day_word) return AppError::invalid("Day N needs the Relative calendar");
  const auto era_list = calendar_era_names(calendar);
  // Points into `era_list`, which must therefore stay alive until the date is computed. The index
  // fits because the vocabulary was built from the same list in the same order.
  const EraEntry* era_entry = era ? &era_list[static_cast<std::size_t>(*era)] : nullptr;
  std::int64_t year = 0;
  std::int64_t month_number = 1;
  std::int64_t day = 1;
  DatePrecision precision = DatePrecision::year;
  std::optional<std::uint32_t> minute;
  if (month) {
    month_number = month->value;
    if (numbers.size() == 1) {
      if (time) return AppError::invalid("a time needs a full date");
      year = numbers[0].value;
      precision = DatePrecision::month;
    } else if (numbers.size() == 2) {
      const Positioned a = numbers[0];
      const Positioned b = numbers[1];
      // The first number is the day if the month stands before the last number or the first is
      // below 32. "5 June 1850" gives day 5 by the first test; "1850 5 June" fails both, so 1850
      // becomes the year.
      if (month->position < b.position || a.value < 32) {
        day = a.value;
        year = b.value;
      } else {
        day = b.value;
        year = a.value;
      }
      // Only the 32-bit range is checked here, not the length of the month.
      if (day < 0 || day > 4'294'967'295LL) return AppError::invalid("that day is not in the calendar");
      precision = time ? DatePrecision::minute : DatePrecision::day;
      minute = time;
    } else {
      return AppError::invalid("could not read that date");
    }
  } else {
    if (numbers.size() != 1) return AppError::invalid("could not read that date");
    if (time) return AppError::invalid("a time needs a full date");
    year = numbers[0].value;
    // The word "era" beside a year widens the precision: "era 1850" covers an era, "1850" a year.
    precision = era_word ? DatePrecision::era : DatePrecision::year;
  }
  const std::int64_t fixed = TRY(calendar_parse_date(calendar, era_entry, year, month_number, day));
  return check_fixed_day_range(fixed, minute, precision, circa);
}

std::string_view cut_circa_words(std::string_view text, bool& circa) {
  // Every circa word starts with "~" or a letter; other ASCII characters lower-case to themselves.
  const auto first = static_cast<unsigned char>(text.empty() ? ' ' : text[0]);
  if (first < 0x80 && first != '~' && !std::isalpha(first)) return text;
  // Starts over after each cut, so "~ circa 1850" loses both marks and leaves 1850.
  for (bool again = true; again;) {
    again = false;
    const std::string lowered = to_lower_full(text);
    for (std::string_view word : kCircaWords) {
      if (lowered.substr(0, word.size()) != word) continue;
      // "~" and the words with a dot may touch what follows, as in "c.1850". The others need a
      // break after them, so neither "c1850" nor "century" loses its first letter.
      bool ends = lowered.size() == word.size() || word.find('.') != std::string_view::npos || word == "~";
      if (!ends) {
        char32_t next = 0;
        decode_utf8(lowered, word.size(), next);
        ends = !is_alphanumeric(next);
      }
      if (!ends) continue;
      text = trim_white_space_start(text.substr(std::min(word.size(), text.size())));
      circa = true;
      again = true;
      break;
    }
  }
  return text;
}

// A full stored date with its time after white space instead of "T"
// ("1850-03-05 14:30"), as writers and other programs often write it.
std::optional<StoryInstant> stored_date_and_time(std::string_view text) {
  const auto gap = text.find_first_of(" \t");
  if (gap == std::string_view::npos) return std::nullopt;
  const std::string_view date = text.substr(0, gap);
  const std::string_view time = trim_white_space(text.substr(gap));
  // A colon is required, so a lone number after the date isn't taken for an hour.
  if (time.find(':') == std::string_view::npos || time.find_first_not_of("0123456789:") != std::string_view::npos)
    return std::nullopt;
  const auto day = read_stored_when(date);
  // Only a full date without its own time can take one, which rules out bare years and months.
  if (!day || day->precision != DatePrecision::day || date.find('/') != std::string_view::npos) return std::nullopt;
  // The joined text goes through the strict reader again, which checks digit counts and the minute
  // range.
  return read_stored_when(std::string(date) + "T" + std::string(time));
}

}  // namespace

// Lower-cases the text, writes ō as o and drops apostrophes and the U+02BB mark, so "Tenpō" and
// "tenpo" compare equal. Names and input must both pass through here, or they would no longer
// match.
std::string fold_era_text(std::string_view text) {
  const std::u32string lowered = to_u32(to_lower_full(text));
  std::u32string out;
  for (char32_t c : lowered) {
    if (c == U'ō') out.push_back(U'o');
    else if (c != U'\u02BB' && c != U'\'') out.push_back(c);
  }
  return to_utf8(out);
}

Result<StoryInstant> parse_story_date(const Calendar& calendar, std::string_view text, bool lenient) {
  std::string_view s = trim_white_space(text);
  if (s.empty()) return AppError::invalid("empty date");
  // Comes before the tokenizer, which would take the dashes of a stored date for minus signs.
  if (auto stored = read_stored_when(s)) return *stored;
  bool circa = false;
  s = cut_circa_words(s, circa);
  // The strict reader knows only "~", so a stored date after a word such as "circa" gets its
  // second chance here and its mark is set by hand.
  if (circa)
    if (auto stored = read_stored_when(s)) {
      StoryInstant instant = *stored;
      instant.circa = true;
      return instant;
    }
  if (auto spaced = stored_date_and_time(s)) {
    // The strict reader takes any two-digit hour, so the length of this calendar's day is checked
    // here. The minute is set, because the text was joined with a time.
    if (*spaced->minute >= calendar_hours_per_day(calendar) * 60u)
      return AppError::invalid("that time is past the end of the day");
    spaced->circa = circa;
    return *spaced;
  }
  // The whole text is folded only now; the steps above need it as typed, with its capital T.
  const auto tokens = TRY(tokenize(calendar, to_u32(fold_era_text(s))));
  return interpret(calendar, tokens, lenient, circa);
}

Result<StoryInstant> parse_story_date_plain(const Calendar& calendar, std::string_view text) {
  return parse_story_date(calendar, text, false);
}

Result<StoryInstant> calendar_parse_default(const Calendar& calendar, std::string_view text) {
  return parse_story_date(calendar, text, true);
}

Result<StoryInstant> parse_when_text(const Calendar& calendar, std::string_view text) {
  // The reader tries the stored form first.
  auto read = parse_story_date_plain(calendar, text);
  if (!read) return AppError::invalid("date: " + read.error().message());
  return read;
}

std::optional<StoryInstant> parse_when_lenient(const Calendar& calendar, std::string_view text) {
  auto read = calendar_parse_default(calendar, text);
  if (!read) return std::nullopt;
  return *read;
}

// Finds a scene's instant from its sort key if possible, otherwise from its date text. Failure at
// one step just leads to the next, so the caller never sees an error message.
std::optional<StoryInstant> read_scene_when(const std::optional<std::string>& story_sort,
                                            const std::optional<std::string>& story_date) {
  if (story_sort) {
    const std::string_view sort = trim_white_space(*story_sort);
    if (!sort.empty()) {
      if (auto instant = parse_story_sort(sort)) return instant;
      // A key with something extra behind its date still counts: the leading date characters are
      // kept and loose separators at the end removed, so "1850-06-b" is tried as 1850-06.
      std::size_t end = 0;
      while (end < sort.size() &&
             ((sort[end] >= '0' && sort[end] <= '9') || sort[end] == '-' || sort[end] == 'T' || sort[end] == ':'))
        ++end;
      std::string_view lead = sort.substr(0, end);
      while (!lead.empty() && (lead.back() == '-' || lead.back() == 'T' || lead.back() == ':')) lead.remove_suffix(1);
      if (auto stored = parse_stored_when(lead)) return *stored;
    }
  }
  if (!story_date) return std::nullopt;
  const std::string_view date = trim_white_space(*story_date);
  if (date.empty()) return std::nullopt;
  // No calendar is passed in, so the text is read leniently in a default-constructed one, not in
  // the project's own.
  return parse_when_lenient(Calendar{}, date);
}

}  // namespace vorin

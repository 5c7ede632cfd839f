/*
 * Works out how old each cast member is in an item and whether the item falls outside their life.
 * Dates are compared as day numbers, and a date known only to its month or year is widened to its
 * last day before it can count against a character. The results go into the snapshot's cast
 * members and its issue list.
 */
#include "core/timeline/timeline_continuity.hpp"

#include "core/calendars/gregorian_days.hpp"

namespace vorin {
namespace {

struct Continuity {
  std::optional<std::int64_t> age;
  std::optional<std::pair<std::string, std::int64_t>> issue;
};

Continuity check_continuity(const Calendar& calendar, const StoryInstant& start,
                            const std::optional<StoryInstant>& end, bool is_memory, const Life& life) {
  Continuity out;
  const std::int64_t last = last_covered_day(calendar, end ? *end : start);
  if (life.born) {
    const std::int64_t age = calendar_age_years(calendar, life.born->day, start.day);
    if (age >= 0) out.age = age;
  }
  // Memories and approximate dates still get an age but never an issue.
  if (is_memory || start.circa) return out;
  if (life.died && !life.died->circa) {
    const std::int64_t died_last = last_covered_day(calendar, *life.died);
    // A death dated by year covers that whole year, so a scene later in the same year passes.
    if (start.day > died_last) {
      out.issue = {{"after_death", start.day - died_last}};
      return out;
    }
  }
  // The whole item must lie before the birth: ending on day 90 with a birth on day 100 reports 10,
  // while a span reaching day 100 passes.
  if (life.born && !life.born->circa && last < life.born->day) {
    out.issue = {{"before_birth", life.born->day - last}};
    out.age.reset();
  }
  return out;
}

}  // namespace

std::int64_t last_covered_day(const Calendar& calendar, const StoryInstant& instant) {
  if (instant.precision >= DatePrecision::day) return instant.day;
  std::optional<std::int64_t> last;
  if (calendar.system != CalendarSystem::relative) {
    if (instant.precision == DatePrecision::month) {
      // The first mark after the day is taken as the start of the next month, so the marks must
      // come in ascending order.
      for (const TimelineMark& mark : calendar_month_marks(calendar, instant.day))
        if (mark.day > instant.day) {
          last = mark.day - 1;
          break;
        }
    }
    // A month with no later mark ends with its year, so it shares the year's rule.
    if (!last) {
      const std::int64_t year = calendar_date_from_fixed(calendar, instant.day).year;
      if (auto next = calendar_year_start(calendar, year + 1)) last = *next - 1;
    }
  }
  // Relative calendars, and results that land before the instant itself, fall back to Gregorian
  // month and year ends.
  if (!last || *last < instant.day) {
    const GregorianDate g = gregorian_from_fixed(instant.day);
    if (instant.precision == DatePrecision::month)
      return fixed_from_gregorian(g.year, g.month, gregorian_month_length(g.year, g.month));
    return fixed_from_gregorian(g.year, 12, 31);
  }
  return *last;
}

void mark_continuity(TimelineSnapshot& snap, const Calendar& calendar,
                     const std::unordered_map<std::string, Life>& lives) {
  if (lives.empty()) return;
  for (TimelineItem& item : snap.items) {
    if (item.source == "codex") continue;
    for (TimelineCast& member : item.cast) {
      if (!member.entry) continue;
      const auto life = lives.find(*member.entry);
      if (life == lives.end()) continue;
      const Continuity c = check_continuity(calendar, item.start, item.end, item.is_memory, life->second);
      member.age = c.age;
      if (c.issue) {
        member.issue = c.issue->first;
        snap.issues.push_back({item.id, *member.entry, member.name, c.issue->first, c.issue->second});
      }
    }
  }
}

}  // namespace vorin

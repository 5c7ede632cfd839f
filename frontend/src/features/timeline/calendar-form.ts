// The calendar sheet's form as data: a setting being edited (system, first day of a day
// count, the writer's own calendar) and the setting it becomes, plus the dates the sheet
// shows as an example of how the calendar writes them.

import { CALENDAR_SYSTEM_VALUES, type CalendarConfig, type CalendarSystem, type CustomCalendar, type TimelineSnapshot } from "$shared/records";

export const CALENDAR_SYSTEMS: readonly CalendarSystem[] = CALENDAR_SYSTEM_VALUES;

/** A calendar setting as the sheet edits it: every part kept while the system changes, so
 * trying another system and coming back loses nothing. */
export interface CalendarForm {
  system: CalendarSystem;
  anchor: string;
  custom: CustomCalendar;
  /** Weekday names as typed, separated by commas. */
  weekdays: string;
}

export function blankCustom(): CustomCalendar {
  return { name: "", epoch: "0001-01-01", months: [{ name: "", days: 30 }], eras: [], leap: null, weekdays: [], hours_per_day: 24 };
}

/** A deep copy that also takes the page's reactive proxies. */
function copyOf(custom: CustomCalendar): CustomCalendar {
  return JSON.parse(JSON.stringify(custom)) as CustomCalendar;
}

export function formOf(config: CalendarConfig | null): CalendarForm {
  const custom = config?.custom ? copyOf(config.custom) : blankCustom();
  return { system: config?.system ?? "gregorian", anchor: config?.anchor ?? "", custom, weekdays: custom.weekdays.join(", ") };
}

/** A preset (or any custom calendar) taken into the form. */
export function withCustom(form: CalendarForm, custom: CustomCalendar): CalendarForm {
  const copy = copyOf(custom);
  return { ...form, system: "custom", custom: copy, weekdays: copy.weekdays.join(", ") };
}

/** The setting a form stands for: only the parts its system uses. */
/**
 * Whether a calendar of the writer's own still waits for its months' names (a month just
 * added, a calendar just begun): the example waits too, rather than call it a mistake.
 */
export function awaitsMonthNames(form: CalendarForm): boolean {
  return form.system === "custom" && form.custom.months.some((m) => m.name.trim() === "");
}

export function configOf(form: CalendarForm): CalendarConfig {
  if (form.system === "relative") return { system: "relative", anchor: form.anchor.trim() || null, custom: null };
  if (form.system === "custom") {
    const weekdays = form.weekdays
      .split(",")
      .map((w) => w.trim())
      .filter((w) => w !== "");
    return { system: "custom", anchor: null, custom: { ...form.custom, weekdays } };
  }
  return { system: form.system, anchor: null, custom: null };
}

/** Every different stored date of the timeline, earliest first: where each thing starts and
 * ends, and the births and deaths of the lives drawn beside them. */
export function timelineWhens(snapshot: TimelineSnapshot | null): string[] {
  const dated = new Map<string, number>();
  const add = (when: string | null | undefined, day: number | undefined) => {
    if (when && !dated.has(when)) dated.set(when, day ?? 0);
  };
  for (const item of snapshot?.items ?? []) {
    add(item.when, item.start?.day);
    add(item.when_end, item.end?.day);
  }
  for (const life of snapshot?.lives ?? []) {
    add(life.born_when, life.born?.day);
    add(life.died_when, life.died?.day);
  }
  return [...dated].sort((a, b) => a[1] - b[1]).map(([when]) => when);
}

/** The dates the sheet shows as its example: all of the timeline's when they are few,
 * else `limit` of them spread over it, the first and the last among them; a timeline with
 * none shows the first day of the common era and a day of the present age. `more` counts
 * the dates left out, which the sheet says rather than drop them unseen. */
export function sampleWhens(snapshot: TimelineSnapshot | null, limit = 6): { whens: string[]; more: number } {
  const whens = timelineWhens(snapshot);
  if (whens.length === 0) return { whens: ["0001-01-01", "2024-03-05"], more: 0 };
  if (whens.length <= limit) return { whens, more: 0 };
  const step = (whens.length - 1) / (limit - 1);
  return { whens: Array.from({ length: limit }, (_, k) => whens[Math.round(k * step)]), more: whens.length - limit };
}

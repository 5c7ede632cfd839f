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

/** Up to `limit` different stored dates of the timeline, spread over it, for the example; a
 * timeline with none shows the first day of the common era and a day of the present age. */
export function sampleWhens(snapshot: TimelineSnapshot | null, limit = 4): string[] {
  const whens = [...new Set(snapshot?.items.map((i) => i.when) ?? [])];
  if (whens.length === 0) return ["0001-01-01", "2024-03-05"];
  if (whens.length <= limit) return whens;
  const step = (whens.length - 1) / (limit - 1);
  return Array.from({ length: limit }, (_, k) => whens[Math.round(k * step)]);
}

// What the statistics view draws: bar heights of the daily chart, and progress
// towards the project's and the session's targets in the chosen unit.

import type { Counts, DayStat, Targets } from "$shared/records";

/** One bar of the chart: its height as a share of the tallest day (0..1), and whether it went backwards. */
export interface Bar {
  date: string;
  words: number;
  share: number;
  negative: boolean;
}

export function barsOf(days: readonly DayStat[]): Bar[] {
  const tallest = Math.max(1, ...days.map((d) => Math.abs(d.words)));
  return days.map((d) => ({ date: d.date, words: d.words, share: Math.abs(d.words) / tallest, negative: d.words < 0 }));
}

/** Progress towards a goal: done and goal in the unit, and the share reached (capped at 1); null without a goal. */
export interface Progress {
  done: number;
  goal: number;
  share: number;
}

export function progressOf(counts: Counts, goal: number | null, unit: Targets["unit"]): Progress | null {
  if (goal === null || goal <= 0) return null;
  const done = unit === "chars" ? counts.chars : counts.words;
  return { done, goal, share: Math.min(1, done / goal) };
}

/** A goal typed in a field: a whole number from 1 to 4294967295, or null when blank; undefined when not a goal. */
export function goalFromText(text: string): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (!/^\d+$/.test(trimmed)) return undefined;
  const n = Number(trimmed);
  return n >= 1 && n <= 4294967295 ? n : undefined;
}

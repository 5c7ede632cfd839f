// The timeline's axis as numbers: which days it spans, where a day sits at a zoom, how the
// dated things pack into lanes so that no two labels overlap, which ruler marks have room
// for their labels, and which things lie in the part of the axis the window shows. Nothing
// here touches the page, so a book of thousands of scenes lays out in one pass and each
// scroll only slices what is already laid out.

import type { Lifespan, TimelineItem, TimelineMark } from "$shared/records";

/** The widest the drawn axis may grow, in pixels; the page's layout stops being exact beyond. */
export const MAX_AXIS_WIDTH = 16_000_000;
/** The closest zoom: one day this many pixels wide. */
export const MAX_DAY_WIDTH = 2_000;
/** Pixels per character of a label, and the room around it. */
const CHAR_WIDTH = 7;
const LABEL_PAD = 36;
const MAX_LABEL_WIDTH = 260;
/** Space kept between two things in one lane. */
export const LANE_GAP = 6;

/** Days from `first` to `last`, both included. */
export interface DayRange {
  first: number;
  last: number;
}

/** Where days sit: day `origin` at x 0, `dayWidth` pixels per day. */
export interface Scale {
  origin: number;
  dayWidth: number;
}

/** One thing drawn on the axis: the index of its item, its box and lane. */
export interface Placed {
  index: number;
  x: number;
  width: number;
  /** Pixels of the box that stand for the span of time (0 for a single point). */
  span: number;
  lane: number;
}

export interface Layout {
  placed: Placed[];
  lanes: number;
  /** The widest box, so that a slice can start early enough. */
  widest: number;
}

/** The days the snapshot's items and lives cover, or null when nothing is dated. */
export function coveredRange(items: readonly TimelineItem[], lives: readonly Lifespan[]): DayRange | null {
  let first = Infinity;
  let last = -Infinity;
  for (const item of items) {
    first = Math.min(first, item.start.day);
    last = Math.max(last, item.end?.day ?? item.start.day);
  }
  for (const life of lives) {
    for (const day of [life.born?.day, life.died?.day]) {
      if (day === undefined) continue;
      first = Math.min(first, day);
      last = Math.max(last, day);
    }
  }
  return first === Infinity ? null : { first, last };
}

/** The range with room at both ends: a twentieth of its length, at least a fortnight. */
export function paddedRange(range: DayRange): DayRange {
  const pad = Math.max(14, Math.ceil((range.last - range.first + 1) / 20));
  return { first: range.first - pad, last: range.last + pad };
}

/** Keeps a day width between what the range allows and the closest zoom. */
export function clampDayWidth(range: DayRange, dayWidth: number): number {
  const days = range.last - range.first + 1;
  const widest = MAX_AXIS_WIDTH / days;
  const narrowest = Math.min(widest, 1e-7);
  return Math.min(MAX_DAY_WIDTH, widest, Math.max(narrowest, dayWidth));
}

/** The scale that shows the whole range in `width` pixels. */
export function fitScale(range: DayRange, width: number): Scale {
  const days = range.last - range.first + 1;
  return { origin: range.first, dayWidth: clampDayWidth(range, Math.max(1, width) / days) };
}

/** The full width of the axis at a scale. */
export function axisWidth(range: DayRange, scale: Scale): number {
  return (range.last - range.first + 1) * scale.dayWidth;
}

/** The x of an instant: its day, and its minute as a share of the day. */
export function dayX(scale: Scale, day: number, minute: number | null = null, minutesPerDay = 1440): number {
  const share = minute === null ? 0 : Math.min(1, minute / Math.max(1, minutesPerDay));
  return (day - scale.origin + share) * scale.dayWidth;
}

/** The day under x. */
export function dayAt(scale: Scale, x: number): number {
  return Math.floor(scale.origin + x / scale.dayWidth);
}

/**
 * Zooms by `factor` keeping the day under `anchor` (pixels from the view's left edge) where
 * it is; answers the new scale and the scroll offset that keeps it there.
 */
export function zoomAround(range: DayRange, scale: Scale, scrollLeft: number, anchor: number, factor: number): { scale: Scale; scrollLeft: number } {
  const day = scale.origin + (scrollLeft + anchor) / scale.dayWidth;
  const dayWidth = clampDayWidth(range, scale.dayWidth * factor);
  const next = { origin: scale.origin, dayWidth };
  return { scale: next, scrollLeft: Math.max(0, (day - next.origin) * dayWidth - anchor) };
}

/** The width an item's label of this text needs, with its marker. */
export function labelWidth(text: string): number {
  return Math.min(MAX_LABEL_WIDTH, text.length * CHAR_WIDTH + LABEL_PAD);
}

/** The width a ruler mark's label needs. */
function markWidth(text: string): number {
  return text.length * CHAR_WIDTH + 10;
}

/**
 * Lays out the items (sorted by start, as the snapshot gives them) on the scale: each box
 * starts at its start and is as wide as its span or its label, whichever is wider, and takes
 * the lowest lane that is free there. Free lanes are kept in a heap by number and busy ones
 * in a heap by where they end, so a thousand things on one day cost no more than a sort.
 */
export function packLanes(items: readonly TimelineItem[], scale: Scale, minutesPerDay = 1440): Layout {
  const placed: Placed[] = [];
  const busy = new Heap<{ end: number; lane: number }>((a, b) => a.end - b.end || a.lane - b.lane);
  const free = new Heap<number>((a, b) => a - b);
  let lanes = 0;
  let widest = 0;
  for (let index = 0; index < items.length; index++) {
    const item = items[index];
    const x = dayX(scale, item.start.day, item.start.minute, minutesPerDay);
    const endX = item.end ? dayX(scale, item.end.day + 1) : x;
    const span = Math.max(0, endX - x);
    const width = Math.max(span, labelWidth(item.title));
    while (busy.size > 0 && busy.peek()!.end + LANE_GAP <= x) free.push(busy.pop()!.lane);
    const lane = free.size > 0 ? free.pop()! : lanes++;
    busy.push({ end: x + width, lane });
    placed.push({ index, x, width, span, lane });
    widest = Math.max(widest, width);
  }
  return { placed, lanes, widest };
}

/**
 * The placed boxes that show in the window from `left` to `right` and, when given, in the
 * lanes from `topLane` to `bottomLane`: a binary search finds the first box that may reach
 * into the window, and the walk stops at the first box that starts after it.
 */
export function visibleSlice(layout: Layout, left: number, right: number, topLane = 0, bottomLane = Infinity): Placed[] {
  const { placed } = layout;
  let lo = 0;
  let hi = placed.length;
  const from = left - layout.widest;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (placed[mid].x < from) lo = mid + 1;
    else hi = mid;
  }
  const out: Placed[] = [];
  for (let i = lo; i < placed.length && placed[i].x <= right; i++) {
    const p = placed[i];
    if (p.x + p.width >= left && p.lane >= topLane && p.lane <= bottomLane) out.push(p);
  }
  return out;
}

/** A ruler mark placed on the axis. */
export interface PlacedMark {
  day: number;
  x: number;
  label: string;
}

/**
 * The marks that lie between `left` and `right`, each kept only when it stands at least
 * `gap` pixels (or its label's width) after the last one kept, so labels never run together
 * however far out the axis is zoomed.
 */
export function rulerMarks(marks: readonly TimelineMark[], scale: Scale, left: number, right: number, gap = 48): PlacedMark[] {
  const out: PlacedMark[] = [];
  let lastEnd = -Infinity;
  for (const mark of marks) {
    const x = dayX(scale, mark.day);
    if (x < lastEnd) continue;
    if (x > right) break;
    lastEnd = x + Math.max(gap, markWidth(mark.label));
    if (x + markWidth(mark.label) >= left) out.push({ day: mark.day, x, label: mark.label });
  }
  return out;
}

/**
 * The most days a month of these marks may run: half as long again as the middle one of the
 * gaps between them. Marks come for the years that hold dated things, so a longer gap is a
 * stretch of years without marks, not a month.
 */
export function longestMonth(months: readonly TimelineMark[]): number {
  const gaps: number[] = [];
  for (let i = 1; i < months.length; i++) if (months[i].day > months[i - 1].day) gaps.push(months[i].day - months[i - 1].day);
  if (gaps.length === 0) return 0;
  gaps.sort((a, b) => a - b);
  return gaps[Math.floor(gaps.length / 2)] * 1.5;
}

/** Steps between the numbered days of a month, closest first. */
const DAY_STEPS = [1, 2, 5, 10] as const;

/**
 * Zoomed in past what the month marks alone can name, the days between them, numbered from
 * each month's first day (which its month's mark names): every day when there is room for
 * it, else every 2nd, 5th or 10th; none while even every 10th day would stand closer than
 * `gap` pixels. A number never runs into its month's name or the next month's mark. `end` is
 * the day after the last month's last day. A month whose end is not known (the next mark
 * lies further than `longestMonth`) is not numbered.
 */
export function dayMarks(
  months: readonly TimelineMark[],
  scale: Scale,
  left: number,
  right: number,
  end: number,
  gap = 28,
  longest = longestMonth(months),
): PlacedMark[] {
  const step = DAY_STEPS.find((s) => s * scale.dayWidth >= gap);
  if (step === undefined) return [];
  const out: PlacedMark[] = [];
  for (let i = 0; i < months.length; i++) {
    const first = months[i].day;
    const next = i + 1 < months.length ? months[i + 1].day : end;
    const nextX = dayX(scale, next);
    if (nextX < left) continue;
    const firstX = dayX(scale, first);
    if (firstX > right) break;
    if (next - first > longest) continue;
    const named = firstX + markWidth(months[i].label);
    for (let n = step === 1 ? 2 : step; first + n - 1 < next; n += step) {
      const x = dayX(scale, first + n - 1);
      const label = String(n);
      if (x > right || x + markWidth(label) > nextX) break;
      if (x >= named && x + markWidth(label) >= left) out.push({ day: first + n - 1, x, label });
    }
  }
  return out;
}

/**
 * The mark that names where the window starts when no mark stands near its left edge (the
 * year the writer is looking into, zoomed in past its marks): the last mark at or before
 * `left`, placed at `left`; null when a mark stands within `room` pixels after it, or when
 * the mark lies `lasts` days or more before the edge.
 */
export function pinnedMark(marks: readonly TimelineMark[], scale: Scale, left: number, room = 64, lasts = Infinity): PlacedMark | null {
  let before: TimelineMark | null = null;
  for (const mark of marks) {
    const x = dayX(scale, mark.day);
    if (x > left) {
      if (x < left + Math.max(room, before ? markWidth(before.label) : 0)) return null;
      break;
    }
    before = mark;
  }
  if (!before || dayX(scale, before.day) >= left) return null;
  // A month's name is not carried into the years after it that have no marks.
  if (dayAt(scale, left) - before.day >= lasts) return null;
  return { day: before.day, x: left, label: before.label };
}

/** A life's bar: from birth (or the axis's start) to death (or its end). */
export interface LifeBar {
  life: Lifespan;
  x: number;
  width: number;
  /** The bar runs on past the axis because the birth or death is not known. */
  openStart: boolean;
  openEnd: boolean;
}

export function lifeBars(lives: readonly Lifespan[], range: DayRange, scale: Scale): LifeBar[] {
  return lives.map((life) => {
    const from = life.born?.day ?? range.first;
    const to = life.died?.day ?? range.last;
    const x = dayX(scale, from);
    return { life, x, width: Math.max(2, dayX(scale, to + 1) - x), openStart: !life.born, openEnd: !life.died };
  });
}

/** The stored form of a day with day precision (proleptic Gregorian, astronomical years). */
export function storedDay(day: number): string {
  const { year, month, dayOfMonth } = gregorianFromFixed(day);
  const y = year < 0 ? "-" + String(-year).padStart(4, "0") : String(year).padStart(4, "0");
  return `${y}-${String(month).padStart(2, "0")}-${String(dayOfMonth).padStart(2, "0")}`;
}

function isLeap(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

function fixedFromGregorian(y: number, m: number, d: number): number {
  const p = y - 1;
  const c = m <= 2 ? 0 : isLeap(y) ? -1 : -2;
  return 365 * p + Math.floor(p / 4) - Math.floor(p / 100) + Math.floor(p / 400) + Math.floor((367 * m - 362) / 12) + c + d;
}

/** Year, month and day of a fixed day (day 1 is 0001-01-01). */
export function gregorianFromFixed(n: number): { year: number; month: number; dayOfMonth: number } {
  const d0 = n - 1;
  const cycles = Math.floor(d0 / 146097);
  const d1 = d0 - cycles * 146097;
  const centuries = Math.floor(d1 / 36524);
  const d2 = d1 % 36524;
  const quads = Math.floor(d2 / 1461);
  const d3 = d2 % 1461;
  const singles = Math.floor(d3 / 365);
  let year = 400 * cycles + 100 * centuries + 4 * quads + singles;
  if (centuries !== 4 && singles !== 4) year += 1;
  const correction = n < fixedFromGregorian(year, 3, 1) ? 0 : isLeap(year) ? 1 : 2;
  const month = Math.floor((12 * (n - fixedFromGregorian(year, 1, 1) + correction) + 373) / 367);
  return { year, month, dayOfMonth: n - fixedFromGregorian(year, month, 1) + 1 };
}

/** A binary heap, smallest first by `compare`. */
class Heap<T> {
  private items: T[] = [];
  constructor(private readonly compare: (a: T, b: T) => number) {}

  get size(): number {
    return this.items.length;
  }

  peek(): T | undefined {
    return this.items[0];
  }

  push(value: T): void {
    const a = this.items;
    a.push(value);
    let i = a.length - 1;
    while (i > 0) {
      const up = (i - 1) >> 1;
      if (this.compare(a[i], a[up]) >= 0) break;
      [a[i], a[up]] = [a[up], a[i]];
      i = up;
    }
  }

  pop(): T | undefined {
    const a = this.items;
    const top = a[0];
    const last = a.pop();
    if (a.length > 0 && last !== undefined) {
      a[0] = last;
      let i = 0;
      for (;;) {
        const l = 2 * i + 1;
        const r = l + 1;
        let m = i;
        if (l < a.length && this.compare(a[l], a[m]) < 0) m = l;
        if (r < a.length && this.compare(a[r], a[m]) < 0) m = r;
        if (m === i) break;
        [a[i], a[m]] = [a[m], a[i]];
        i = m;
      }
    }
    return top;
  }
}

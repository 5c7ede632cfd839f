import { describe, expect, it } from "vitest";
import type { Lifespan, StoryInstant, TimelineItem } from "$shared/records";
import {
  LANE_GAP,
  MAX_AXIS_WIDTH,
  MAX_DAY_WIDTH,
  axisWidth,
  coveredRange,
  dayMarks,
  longestMonth,
  dayAt,
  dayX,
  fitScale,
  gregorianFromFixed,
  labelWidth,
  lifeBars,
  packLanes,
  paddedRange,
  pinnedMark,
  rulerMarks,
  storedDay,
  visibleSlice,
  zoomAround,
} from "$features/timeline/axis";

function instant(day: number, minute: number | null = null): StoryInstant {
  return { day, minute, precision: minute === null ? "day" : "minute", circa: false };
}

function item(id: string, day: number, end: number | null = null, title = "x"): TimelineItem {
  return { id, title, start: instant(day), end: end === null ? null : instant(end) } as TimelineItem;
}

function life(entry: string, born: number | null, died: number | null): Lifespan {
  return { entry, name: entry, born: born === null ? null : instant(born), died: died === null ? null : instant(died) } as Lifespan;
}

describe("the axis's days and scale", () => {
  it("covers the items' starts and ends and the lives' births and deaths", () => {
    expect(coveredRange([], [])).toBeNull();
    expect(coveredRange([item("a", 10, 40), item("b", 20)], [life("m", 5, null), life("n", null, 90)])).toEqual({ first: 5, last: 90 });
  });

  it("pads a range by a twentieth, at least a fortnight, at each end", () => {
    expect(paddedRange({ first: 100, last: 100 })).toEqual({ first: 86, last: 114 });
    expect(paddedRange({ first: 0, last: 3999 })).toEqual({ first: -200, last: 4199 });
  });

  it("fits a range into a width, and never grows past the widest axis or the closest zoom", () => {
    const range = { first: 1, last: 1000 };
    const fit = fitScale(range, 2000);
    expect(fit).toEqual({ origin: 1, dayWidth: 2 });
    expect(axisWidth(range, fit)).toBe(2000);
    expect(fitScale({ first: 5, last: 5 }, 1e9).dayWidth).toBe(MAX_DAY_WIDTH);
    const millennia = { first: -3_650_000_000, last: 3_650_000_000 };
    const zoomed = zoomAround(millennia, fitScale(millennia, 1000), 0, 0, 1e12).scale;
    expect(axisWidth(millennia, zoomed)).toBeLessThanOrEqual(MAX_AXIS_WIDTH * 1.000001);
  });

  it("turns days into x and back, a minute counting as its share of the day", () => {
    const scale = { origin: 100, dayWidth: 10 };
    expect(dayX(scale, 103)).toBe(30);
    expect(dayX(scale, 103, 720)).toBe(35);
    expect(dayX(scale, 103, 600, 1200)).toBe(35);
    expect(dayAt(scale, 35)).toBe(103);
    expect(dayAt(scale, -1)).toBe(99);
  });

  it("zooms around a point: the day under it stays under it", () => {
    const range = { first: 0, last: 10_000 };
    const scale = { origin: 0, dayWidth: 1 };
    const before = dayAt(scale, 500 + 200);
    const next = zoomAround(range, scale, 500, 200, 4);
    expect(next.scale.dayWidth).toBe(4);
    expect(dayAt(next.scale, next.scrollLeft + 200)).toBe(before);
    expect(zoomAround(range, scale, 0, 0, 0.5).scrollLeft).toBe(0);
  });
});

describe("lanes", () => {
  const scale = { origin: 0, dayWidth: 10 };

  it("puts things that would overlap in different lanes and reuses a lane once it is free", () => {
    const w = labelWidth("x");
    const far = Math.ceil((w + LANE_GAP) / 10) + 1;
    const layout = packLanes([item("a", 0), item("b", 1), item("c", far), item("d", far + 1)], scale);
    expect(layout.placed.map((p) => p.lane)).toEqual([0, 1, 0, 1]);
    expect(layout.lanes).toBe(2);
  });

  it("takes the lowest free lane, so lanes fill from the top", () => {
    const layout = packLanes([item("a", 0, 100), item("b", 1), item("c", 2), item("d", 20)], scale);
    // a spans 101 days; b and c each need a label's width; d fits beside b and c, below a.
    expect(layout.placed.map((p) => p.lane)).toEqual([0, 1, 2, 1]);
  });

  it("makes a span as wide as its days, and a point as wide as its label", () => {
    const layout = packLanes([item("a", 0, 49, "Siege"), item("b", 60, null, "A longer title here")], scale);
    expect(layout.placed[0]).toMatchObject({ x: 0, span: 500, width: 500 });
    expect(layout.placed[1]).toMatchObject({ x: 600, span: 0, width: labelWidth("A longer title here") });
    expect(layout.widest).toBe(500);
  });

  it("packs a thousand things on one day into a thousand lanes", () => {
    const many = Array.from({ length: 1000 }, (_, i) => item("s" + i, 7));
    const layout = packLanes(many, scale);
    expect(layout.lanes).toBe(1000);
    expect(new Set(layout.placed.map((p) => p.lane)).size).toBe(1000);
  });
});

describe("what the window shows", () => {
  const scale = { origin: 0, dayWidth: 1 };
  const items = Array.from({ length: 3000 }, (_, i) => item("i" + i, i * 10, null, "ab"));
  const layout = packLanes(items, scale);

  it("slices the things that reach into the window, no more", () => {
    const shown = visibleSlice(layout, 10_000, 10_500);
    const w = labelWidth("ab");
    const expected = layout.placed.filter((p) => p.x <= 10_500 && p.x + w >= 10_000);
    expect(shown.map((p) => p.index)).toEqual(expected.map((p) => p.index));
    expect(shown.length).toBeLessThan(60);
  });

  it("keeps a long span that started before the window", () => {
    const withSpan = packLanes([item("long", 0, 5000), ...items.slice(1)], scale);
    expect(visibleSlice(withSpan, 4000, 4100).map((p) => p.index)).toContain(0);
  });

  it("leaves out lanes above and below the window", () => {
    const stacked = packLanes(Array.from({ length: 50 }, (_, i) => item("s" + i, 0)), scale);
    expect(visibleSlice(stacked, 0, 100, 10, 14).map((p) => p.lane)).toEqual([10, 11, 12, 13, 14]);
  });
});

describe("rulers", () => {
  const marks = [
    { day: 0, label: "1850" },
    { day: 10, label: "1851" },
    { day: 100, label: "1852" },
    { day: 200, label: "1853" },
    { day: 10_000, label: "1900" },
  ];

  it("drops marks that stand too close to the last one kept", () => {
    const placed = rulerMarks(marks, { origin: 0, dayWidth: 1 }, 0, 1000, 50);
    expect(placed.map((m) => m.label)).toEqual(["1850", "1852", "1853"]);
  });

  it("keeps only marks whose label reaches into the window", () => {
    const placed = rulerMarks(marks, { origin: 0, dayWidth: 1 }, 150, 400, 50);
    expect(placed.map((m) => m.label)).toEqual(["1853"]);
  });
});

describe("the days numbered between the months' marks", () => {
  const months = [
    { day: 0, label: "Mar" },
    { day: 31, label: "Apr" },
    { day: 61, label: "May" },
  ];
  const labels = (dayWidth: number, left = 0, right = 100_000) =>
    dayMarks(months, { origin: 0, dayWidth }, left, right, 92).map((m) => m.label);

  it.each([
    ["far out: none", 2, []],
    ["every 10th day, where a number has room", 3, ["20", "20", "20"]],
    ["every 5th day", 8, ["5", "10", "15", "20", "25", "5", "10", "15", "20", "25", "5", "10", "15", "20", "25"]],
  ])("%s", (_name, dayWidth, want) => {
    expect(labels(dayWidth as number)).toEqual(want);
  });

  it("numbers every day when each has room, leaving the month's own name alone", () => {
    const april = labels(30, 31 * 30, 61 * 30 - 1).filter((l, i, all) => all.indexOf(l) === i);
    expect(april[0]).toBe("3");
    expect(april.at(-1)).toBe("30");
    expect(april).toHaveLength(28);
  });

  it("leaves a month unnumbered when its end is not known: the marks stop for years after it", () => {
    // March to May of one year, then March of a year far later.
    const apart = [...months, { day: 92, label: "Jun" }, { day: 3000, label: "Mar" }, { day: 3031, label: "Apr" }];
    const placed = dayMarks(apart, { origin: 0, dayWidth: 8 }, 0, 100_000, 3061);
    expect(placed.some((m) => m.day > 122 && m.day < 3000)).toBe(false);
    expect(placed.some((m) => m.day > 3000 && m.day < 3031)).toBe(true);
    expect(longestMonth(apart)).toBe(46.5);
  });

  it("draws only the days within the window", () => {
    const placed = dayMarks(months, { origin: 0, dayWidth: 30 }, 1000, 1300, 92);
    expect(placed.map((m) => m.label)).toEqual(["3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"]);
  });
});

describe("the mark pinned at the window's left edge", () => {
  const years = [
    { day: 0, label: "1850" },
    { day: 365, label: "1851" },
    { day: 730, label: "1852" },
  ];
  const scale = { origin: 0, dayWidth: 10 };

  it("names the year the window starts in when its mark has scrolled out of sight", () => {
    expect(pinnedMark(years, scale, 4000)).toEqual({ day: 365, x: 4000, label: "1851" });
  });

  it("does not carry a month's name into the years after it that have no marks", () => {
    const months = [
      { day: 0, label: "Nov" },
      { day: 30, label: "Dec" },
    ];
    expect(pinnedMark(months, scale, 400, 64, 46)).toEqual({ day: 30, x: 400, label: "Dec" });
    expect(pinnedMark(months, scale, 800, 64, 46)).toBeNull();
  });

  it("is left out when a mark stands at or just after the edge, or before the first mark", () => {
    expect(pinnedMark(years, scale, 3650)).toBeNull();
    expect(pinnedMark(years, scale, 3620)).toBeNull();
    expect(pinnedMark(years, scale, -50)).toBeNull();
  });
});

describe("lives", () => {
  it("runs a life from birth to the end of the death day, open ends to the axis's ends", () => {
    const range = { first: 0, last: 1000 };
    const scale = { origin: 0, dayWidth: 2 };
    const [known, unborn, undying] = lifeBars([life("a", 10, 19), life("b", null, 50), life("c", 900, null)], range, scale);
    expect(known).toMatchObject({ x: 20, width: 20, openStart: false, openEnd: false });
    expect(unborn).toMatchObject({ x: 0, width: 102, openStart: true });
    expect(undying).toMatchObject({ x: 1800, width: 202, openEnd: true });
  });
});

describe("stored days", () => {
  // Checked against Python's date.toordinal(); years before 1 through the 400-year cycle.
  it.each([
    [1, "0001-01-01"],
    [0, "0000-12-31"],
    [-365, "0000-01-01"],
    [675_334, "1850-01-01"],
    [738_950, "2024-03-05"],
    [730_179, "2000-02-29"],
    [-16_362, "-0044-03-15"],
    [3_652_060, "10000-01-01"],
  ])("day %i is %s", (day, text) => {
    expect(storedDay(day)).toBe(text);
  });

  it("reads every day of four centuries back to itself", () => {
    let previous = gregorianFromFixed(-1);
    for (let day = 0; day < 146_097; day++) {
      const d = gregorianFromFixed(day);
      const next = previous.dayOfMonth + 1;
      const same = d.year === previous.year && d.month === previous.month && d.dayOfMonth === next;
      const newMonth = d.year === previous.year && d.month === previous.month + 1 && d.dayOfMonth === 1;
      const newYear = d.year === previous.year + 1 && d.month === 1 && d.dayOfMonth === 1 && previous.month === 12;
      if (!(same || newMonth || newYear)) throw new Error(`day ${day}: ${JSON.stringify(previous)} then ${JSON.stringify(d)}`);
      previous = d;
    }
  });
});

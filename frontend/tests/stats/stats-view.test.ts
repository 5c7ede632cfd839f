import { describe, expect, it } from "vitest";
import { barsOf, goalFromText, progressOf } from "$features/stats/stats-view";

describe("the daily chart", () => {
  it("scales every bar to the tallest day, deletions by their size", () => {
    const bars = barsOf([
      { date: "2026-03-08", words: -50, chars: -200 },
      { date: "2026-03-09", words: 0, chars: 0 },
      { date: "2026-03-10", words: 200, chars: 900 },
    ]);
    expect(bars.map((b) => b.share)).toEqual([0.25, 0, 1]);
    expect(bars.map((b) => b.negative)).toEqual([true, false, false]);
  });

  it("a window without writing draws flat bars", () => {
    expect(barsOf([{ date: "2026-03-10", words: 0, chars: 0 }])[0].share).toBe(0);
  });
});

describe("progress against targets", () => {
  it.each([
    ["no goal", { words: 10, chars: 50 }, null, "words", null],
    ["words", { words: 250, chars: 1000 }, 1000, "words", { done: 250, goal: 1000, share: 0.25 }],
    ["characters", { words: 250, chars: 1000 }, 500, "chars", { done: 1000, goal: 500, share: 1 }],
  ] as const)("%s", (_name, counts, goal, unit, expected) => {
    expect(progressOf(counts, goal, unit)).toEqual(expected);
  });

  it.each([
    ["", null],
    [" 500 ", 500],
    ["0", undefined],
    ["1.5", undefined],
    ["-3", undefined],
    ["4294967296", undefined],
    ["4294967295", 4294967295],
  ])("the goal typed as %j", (text, goal) => {
    expect(goalFromText(text)).toBe(goal);
  });
});

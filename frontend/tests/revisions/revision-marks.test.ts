import { describe, expect, it } from "vitest";
import { ChangeSet } from "@codemirror/state";
import { Decoration } from "@codemirror/view";
import { markDecorations } from "$features/revisions/revision-marks";
import type { RevisionMark } from "$shared/records";

// The tint class a mark decoration was made with, found by comparing it with
// the decorations of every tint and round these tests use.
function tintClass(value: Decoration): string {
  for (let level = 0; level < 4; level++) {
    for (let round = 1; round <= 5; round++) {
      const cls = `cm-revision cm-revision-${level}`;
      if (value.eq(Decoration.mark({ class: cls, attributes: { "data-round": String(round) } }))) return cls;
    }
  }
  return "unknown";
}

// The spans of a decoration set as [from, to, class].
function spans(set: ReturnType<typeof markDecorations>): [number, number, string][] {
  const out: [number, number, string][] = [];
  set.between(0, 1e9, (from, to, value) => {
    out.push([from, to, tintClass(value)]);
  });
  return out;
}

const tintOf = (round: number) => ({ 5: 0, 4: 1, 3: 2, 2: 3 })[round] ?? null;

describe("revision mark decorations", () => {
  it("tints each round, leaves out empty marks and rounds without a tint", () => {
    const marks: RevisionMark[] = [
      { from: 0, to: 3, round: 5 },
      { from: 4, to: 4, round: 5 },
      { from: 5, to: 8, round: 2 },
      { from: 9, to: 12, round: 1 },
      { from: 13, to: 40, round: 4 },
    ];
    expect(spans(markDecorations(marks, 20, tintOf))).toEqual([
      [0, 3, "cm-revision cm-revision-0"],
      [5, 8, "cm-revision cm-revision-3"],
      [13, 20, "cm-revision cm-revision-1"],
    ]);
  });

  it("carries an answer for an older text through the edits made since", () => {
    // Asked for "The cart sat." (mark on "r"); meanwhile "Now " was typed in front.
    const since = ChangeSet.of([{ from: 0, insert: "Now " }], 13);
    const set = markDecorations([{ from: 6, to: 7, round: 5 }], 13, tintOf).map(since);
    expect(spans(set)).toEqual([[10, 11, "cm-revision cm-revision-0"]]);
  });
});

import { describe, expect, it } from "vitest";
import { diffTexts, type DiffRun } from "$features/conflicts/word-diff";

const marked = (runs: DiffRun[]) => runs.filter((r) => r.changed).map((r) => r.text);
const whole = (runs: DiffRun[]) => runs.map((r) => r.text).join("");

describe("the differences the conflict dialog marks", () => {
  const cases: { name: string; mine: string; theirs: string; mineMarks: string[]; theirsMarks: string[]; maxEdits?: number }[] = [
    { name: "same texts", mine: "The door stayed open.", theirs: "The door stayed open.", mineMarks: [], theirsMarks: [] },
    { name: "one word replaced", mine: "The door stayed open.", theirs: "The gate stayed open.", mineMarks: ["door"], theirsMarks: ["gate"] },
    { name: "words added on one side", mine: "She left.", theirs: "She left at dawn, alone.", mineMarks: ["left."], theirsMarks: ["left at dawn, alone."] },
    { name: "a changed run keeps its inner spaces", mine: "a b c d", theirs: "a x y d", mineMarks: ["b c"], theirsMarks: ["x y"] },
    { name: "a new paragraph", mine: "One.\n", theirs: "One.\n\nTwo.\n", mineMarks: [], theirsMarks: ["\n\nTwo."] },
    { name: "one side empty", mine: "", theirs: "Only here.", mineMarks: [], theirsMarks: ["Only here."] },
    { name: "too far apart for words: whole lines", mine: "a b c\nsame\n", theirs: "x y z\nsame\n", mineMarks: ["a b c\n"], theirsMarks: ["x y z\n"], maxEdits: 3 },
    { name: "too far apart for lines: everything", mine: "a\nb\n", theirs: "c\nd\n", mineMarks: ["a\nb\n"], theirsMarks: ["c\nd\n"], maxEdits: 1 },
  ];
  for (const c of cases)
    it(c.name, () => {
      const d = diffTexts(c.mine, c.theirs, c.maxEdits);
      expect(marked(d.mine)).toEqual(c.mineMarks);
      expect(marked(d.theirs)).toEqual(c.theirsMarks);
      // Nothing of either text is lost in the runs.
      expect(whole(d.mine)).toBe(c.mine);
      expect(whole(d.theirs)).toBe(c.theirs);
    });
});

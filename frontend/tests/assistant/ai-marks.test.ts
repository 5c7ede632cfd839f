import { describe, expect, it } from "vitest";
import { aiMarkDecorations } from "$features/assistant/ai-marks-view";
import { anyAccepted, findAiMarks, settleBody, type AiDecision } from "$features/assistant/ai-marks";

// The assistant's marks as the core places them, read back in the editor.
const body =
  "The {~~quick~>slow~~}{>>@ai: tone<<} fox saw the {==lamp==}{>>@ai: Which lamp?<<}.{>>@ai: end<<}\n" +
  "Mine: {~~a~>b~~} {==x==}{>>my own<<} and {~~He ran~>She ran~~}{>>@ai:<<}";

describe("the assistant's marks", () => {
  it("are found with their parts, and the writer's own marks are not", () => {
    const marks = findAiMarks(body);
    expect(marks.map((m) => [m.kind, m.old, m.new, m.passage, m.comment])).toEqual([
      ["edit", "quick", "slow", "", "tone"],
      ["note", "", "", "lamp", "Which lamp?"],
      ["note", "", "", "", "end"],
      ["edit", "He ran", "She ran", "", ""],
    ]);
    for (const m of marks) {
      expect(body.slice(m.commentFrom, m.to)).toMatch(/^\{>>@ai:.*<<\}$/);
      expect(body.slice(m.from, m.to).endsWith("<<}")).toBe(true);
    }
  });

  it("keep their keys while the text around them changes, and tell repeats apart", () => {
    const twice = "{~~a~>b~~}{>>@ai: w<<} and {~~a~>b~~}{>>@ai: w<<}";
    const [first, second] = findAiMarks(twice);
    expect(first.key).not.toEqual(second.key);
    expect(findAiMarks("More words. " + twice).map((m) => m.key)).toEqual([first.key, second.key]);
  });

  it("settle as decided: an edit to its new or old text, a note to its passage; the others stay", () => {
    const [quick, lamp, end, ran] = findAiMarks(body);
    const decisions = new Map<string, AiDecision>([
      [quick.key, "accept"],
      [lamp.key, "reject"],
      [end.key, "accept"],
      [ran.key, "reject"],
    ]);
    expect(settleBody(body, decisions)).toBe(
      "The slow fox saw the lamp.\nMine: {~~a~>b~~} {==x==}{>>my own<<} and He ran",
    );
    expect(anyAccepted(decisions)).toBe(true);
    const one = new Map<string, AiDecision>([[ran.key, "reject"]]);
    expect(settleBody(body, one)).toBe(body.replace("{~~He ran~>She ran~~}{>>@ai:<<}", "He ran"));
    expect(anyAccepted(one)).toBe(false);
    expect(settleBody(body, new Map())).toBe(body);
  });

  it("show each comment as its text beside the mark", () => {
    const { all, comments } = aiMarkDecorations("A {==lamp==}{>>@ai: which?<<} b {~~x~>y~~}{>>@ai: why<<}");
    const replaced: [number, number][] = [];
    comments.between(0, 1e9, (from, to) => {
      replaced.push([from, to]);
    });
    expect(replaced).toEqual([
      [12, 29],
      [42, 56],
    ]);
    let count = 0;
    all.between(0, 1e9, () => {
      count++;
    });
    expect(count).toBe(4 + 6);
  });
});

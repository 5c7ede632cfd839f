import { describe, expect, it } from "vitest";
import type { BeatDef } from "$shared/records";
import { placeBeats } from "$features/plot/beat-ruler";

const beat = (id: string, at: number, end: number | null = null): BeatDef => ({ id, name: null, at, end });
/** Ten pixels a character, like a label's text at the ruler's size. */
const tenPerChar = (text: string) => text.length * 10;

function overlaps(a: { left: number; width: number; row: number }, b: { left: number; width: number; row: number }) {
  return a.row === b.row && a.left < b.left + b.width && b.left < a.left + a.width;
}

describe("placeBeats", () => {
  it.each([
    ["beats close together", [beat("opening", 0), beat("catalyst", 10), beat("debate", 12), beat("midpoint", 50)]],
    ["a span under point beats", [beat("fun-and-games", 20, 50), beat("b-story", 22), beat("midpoint", 50)]],
    ["beats at the very end", [beat("finale", 80, 99), beat("final-image", 99), beat("end", 100)]],
  ])("keeps the labels of %s apart and inside the ruler", (_, beats) => {
    const ruler = placeBeats(beats, 400, tenPerChar);
    expect(ruler.beats).toHaveLength(beats.length);
    for (const a of ruler.beats) {
      expect(a.left).toBeGreaterThanOrEqual(0);
      expect(a.left + a.width).toBeLessThanOrEqual(400);
      for (const b of ruler.beats) if (a !== b) expect(overlaps(a, b)).toBe(false);
    }
    expect(ruler.rows).toBe(Math.max(...ruler.beats.map((b) => b.row)) + 1);
  });

  it("keeps beats far apart in one row, at their place", () => {
    const ruler = placeBeats([beat("a", 0), beat("b", 50)], 400, tenPerChar);
    expect(ruler.rows).toBe(1);
    expect(ruler.beats.map((b) => b.left)).toEqual([0, 200]);
  });

  it("gives a span its own width when the text is shorter", () => {
    const [span] = placeBeats([beat("act", 25, 75)], 400, tenPerChar).beats;
    expect(span).toMatchObject({ left: 100, width: 200 });
  });

  it("fits a label longer than the ruler into its width", () => {
    const [long] = placeBeats([beat("a-very-long-beat-name", 50)], 100, tenPerChar).beats;
    expect(long).toMatchObject({ left: 0, width: 100 });
  });
});

import { describe, expect, it } from "vitest";
import { CONTEXT_CHARS, contextAfter, contextBefore } from "$features/search/hit-context";

const forty = "lantern over the harbour wall, then sank"; // 40 characters
const spaced = " the harbour wall and sank into the sea."; // 40 characters, cut at a space
const cjk = "港".repeat(CONTEXT_CHARS);

describe("the text around a hit", () => {
  it("is a fixture of the backend's full width", () => {
    expect([...forty].length).toBe(CONTEXT_CHARS);
    expect([...spaced].length).toBe(CONTEXT_CHARS);
  });

  it.each([
    ["a short line start stays whole", "She lit the ", "She lit the "],
    ["a cut start loses its broken word", forty, "…over the harbour wall, then sank"],
    ["a cut at a space keeps the next word", spaced, "…the harbour wall and sank into the sea."],
    ["text without spaces keeps its characters", cjk, "…" + cjk],
  ])("before: %s", (_what, before, shown) => {
    expect(contextBefore(before)).toBe(shown);
  });

  it.each([
    ["a short line end stays whole", " and left.", " and left."],
    ["a cut end loses its broken word", forty, "lantern over the harbour wall, then…"],
    ["text without spaces keeps its characters", cjk, cjk + "…"],
  ])("after: %s", (_what, after, shown) => {
    expect(contextAfter(after)).toBe(shown);
  });
});

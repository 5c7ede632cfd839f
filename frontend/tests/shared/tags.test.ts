import { describe, expect, it } from "vitest";
import { findTag, tagName } from "$shared/tags";
import type { TagDef } from "$shared/records";

describe("the names of labels and statuses", () => {
  const cases: { tag: TagDef; shown: string }[] = [
    { tag: { id: "draft", name: null, color: "ai" }, shown: "Draft" },
    { tag: { id: "first-pass", name: null, color: "ai" }, shown: "First pass" },
    { tag: { id: "to_do", name: "  ", color: "ai" }, shown: "To do" },
    { tag: { id: "pov", name: "POV: Mara", color: "shu" }, shown: "POV: Mara" },
    { tag: { id: "x", name: "lower case as written", color: "shu" }, shown: "lower case as written" },
    { tag: { id: "éclat", name: null, color: "koke" }, shown: "Éclat" },
  ];
  for (const c of cases) it(`${c.tag.id} → ${c.shown}`, () => expect(tagName(c.tag)).toBe(c.shown));

  it("finds a tag by id, none for an unknown or missing id", () => {
    const tags = cases.map((c) => c.tag);
    expect(findTag(tags, "pov")?.name).toBe("POV: Mara");
    expect(findTag(tags, "gone")).toBeNull();
    expect(findTag(tags, null)).toBeNull();
  });
});

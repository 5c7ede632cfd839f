import { describe, expect, it } from "vitest";
import { withDocCounts } from "$features/project/tree";
import { tree } from "../support/binder-tree";

describe("binder tree", () => {
  it("updates a document's counts and its folders' sums", () => {
    const before = tree();
    const next = withDocCounts(before, "a2", { words: 50, chars: 250 });
    const A = next.manuscript.children[0];
    expect(A.children[1].counts).toEqual({ words: 50, chars: 250 });
    expect(A.counts).toEqual({ words: 60, chars: 300 });
    expect(next.manuscript.counts).toEqual({ words: 65, chars: 325 });
    expect(next.manuscript.children[1]).toBe(before.manuscript.children[1]);
    expect(before.manuscript.children[0].children[1].counts.words).toBe(20);
  });
});

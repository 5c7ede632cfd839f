import { describe, expect, it } from "vitest";
import { creationPoint, dropTarget, naturalOrder, indentTarget, outdentTarget, stepTarget, visibleRows } from "$features/binder/binder-ops";
import { n, tree } from "../support/binder-tree";

describe("drop targets", () => {
  it.each([
    ["before a sibling further down", "a1", "a3", "before", { parent: "A", index: 1 }],
    ["after the last sibling", "a1", "a3", "after", { parent: "A", index: 2 }],
    ["up before the first", "a3", "a1", "before", { parent: "A", index: 0 }],
    ["into another folder", "a2", "B", "inside", { parent: "B", index: 1 }],
    ["after a folder, at the root", "a2", "B", "after", { parent: "root", index: 2 }],
    ["into the root itself", "a1", "root", "inside", { parent: "root", index: 3 }],
    ["the last root child onto the root", "c", "root", "inside", null],
    ["where it already is", "a2", "a1", "after", null],
    ["onto itself", "a2", "a2", "before", null],
    ["a folder into its own child", "A", "a1", "before", null],
    ["a folder into itself", "A", "A", "inside", null],
    ["inside a document", "a1", "c", "inside", null],
    ["the root", "root", "B", "inside", null],
    ["into the trash", "a1", "t", "before", null],
    ["out of the trash", "t", "B", "inside", null],
  ] as const)("%s", (_name, dragged, over, zone, want) => {
    expect(dropTarget(tree(), dragged, over, zone)).toEqual(want);
  });

  it.each([
    ["a2", -1, { parent: "A", index: 0 }],
    ["a2", 1, { parent: "A", index: 2 }],
    ["a1", -1, null],
    ["c", 1, null],
    ["t", -1, null],
  ] as const)("step of %s by %i", (id, delta, want) => {
    expect(stepTarget(tree(), id, delta)).toEqual(want);
  });

  it.each([
    ["a2", "out", { parent: "root", index: 1 }],
    ["b1", "out", { parent: "root", index: 2 }],
    ["c", "out", null],
    ["t", "out", null],
    ["c", "in", { parent: "B", index: 1 }],
    ["B", "in", { parent: "A", index: 3 }],
    ["a2", "in", null],
    ["a1", "in", null],
    ["A", "in", null],
  ] as const)("%s one level %s", (id, way, want) => {
    expect((way === "out" ? outdentTarget : indentTarget)(tree(), id)).toEqual(want);
  });
});

describe("binder tree", () => {
  it("sorts titles in natural order", () => {
    const titled = ["Rapid 11", "rapid 2", "Rapid 1", "Bab 10", "Bab 9"].map((title) => ({ ...n(title), title }));
    expect(naturalOrder(titled).map((x) => x.title)).toEqual(["Bab 9", "Bab 10", "Rapid 1", "rapid 2", "Rapid 11"]);
  });

  it("shows the rows of open folders only", () => {
    const rows = visibleRows(tree().manuscript.children, new Set(["A"]), false, "root");
    expect(rows.map((r) => [r.node.id, r.depth])).toEqual([["A", 0], ["a1", 1], ["a2", 1], ["a3", 1], ["B", 0], ["c", 0]]);
  });

  it.each([
    [null, { parent: "root" }],
    ["a1", { parent: "A", index: 1 }],
    ["B", { parent: "B" }],
    ["t", { parent: "root" }],
  ] as const)("a new scene next to %s", (current, want) => {
    expect(creationPoint(tree(), current)).toEqual(want);
  });

  it.each([
    [null, { parent: "root" }],
    ["a1", { parent: "root", index: 1 }],
    ["B", { parent: "root", index: 2 }],
    ["b1", { parent: "root", index: 2 }],
    ["c", { parent: "root", index: 3 }],
    ["t", { parent: "root" }],
  ] as const)("a new folder next to %s", (current, want) => {
    expect(creationPoint(tree(), current, "folder")).toEqual(want);
  });
});

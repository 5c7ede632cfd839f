import { describe, expect, it } from "vitest";
import type { BinderNode, PlotlineDef } from "$shared/records";
import {
  addPlotline,
  beatSpan,
  buildPlotGrid,
  chapterColumns,
  movedPlotlines,
  recolourPlotline,
  renamePlotline,
  reorderPlotline,
  withStructure,
} from "$features/plot/plot-grid";

function node(id: string, kind: "doc" | "folder", children: BinderNode[] = [], meta: BinderNode["meta"] = {}): BinderNode {
  return {
    id,
    kind,
    title: id.toUpperCase(),
    path: id,
    label: null,
    status: null,
    trashed_from: null,
    counts: { words: 0, chars: 0 } as BinderNode["counts"],
    synopsis: null,
    keywords: [],
    meta,
    doc_type: null,
    compile: true,
    children,
  } as BinderNode;
}

const lines: PlotlineDef[] = [
  { id: "main", name: "Main", color: "ai" },
  { id: "love", name: "Love", color: "fuji" },
];

describe("plot grid", () => {
  it("offers the manuscript's chapters, the folders at its top, as new columns in binder order", () => {
    const manuscript = node("root", "folder", [
      node("one", "folder", [node("inner", "folder")]),
      node("loose", "doc"),
      node("two", "folder"),
    ]);
    const columns = chapterColumns(manuscript);
    expect(columns).toEqual([
      { id: "", title: null, parent: "one", after: null },
      { id: "", title: null, parent: "two", after: null },
    ]);
    expect(buildPlotGrid(manuscript, lines, { structure: null, columns }).columns.map((c) => c.title)).toEqual(["ONE", "TWO"]);
  });

  it("places scenes by their folder and plot lines; scenes on no known line get the last row", () => {
    const manuscript = node("root", "folder", [
      node("one", "folder", [
        node("s1", "doc", [], { plotlines: ["main", "love"], beat: "midpoint" }),
        node("s2", "doc", [], { plotlines: "love" }),
      ]),
      node("two", "folder", [node("sub", "folder", [node("s3", "doc", [], { plotlines: ["gone"] })])]),
    ]);
    const grid = buildPlotGrid(manuscript, lines, {
      structure: null,
      columns: [
        { id: "c1", title: null, parent: "one", after: null },
        { id: "c2", title: "Act Two", parent: "two", after: null },
        { id: "c3", title: null, parent: "missing", after: null },
      ],
    });
    expect(grid.columns.map((c) => c.title)).toEqual(["ONE", "Act Two", "missing"]);
    const ids = grid.rows.map((r) => [r.plotline?.id ?? "", r.cells.map((cell) => cell.map((s) => s.id))]);
    expect(ids).toEqual([
      ["main", [["s1"], [], []]],
      ["love", [["s1", "s2"], [], []]],
      ["", [[], ["s3"], []]],
    ]);
    expect(grid.rows[0].cells[0][0].beat).toBe("midpoint");
  });

  it("spreads beats over the ruler and moves scenes between rows", () => {
    expect(beatSpan({ id: "a", name: null, at: 25, end: null })).toEqual({ left: 25, width: 0 });
    expect(beatSpan({ id: "a", name: null, at: 80, end: 99 })).toEqual({ left: 80, width: 19 });
    expect(movedPlotlines(["main", "love"], "main", "side")).toEqual(["love", "side"]);
    expect(movedPlotlines(["main"], "main", null)).toEqual([]);
    expect(movedPlotlines(["main"], null, "main")).toEqual(["main"]);
  });
});

describe("plan edits", () => {
  it("adds, renames, recolours and reorders plot lines", () => {
    let list = addPlotline(lines, "  The Love Story ");
    expect(list[2]).toEqual({ id: "the-love-story", name: "The Love Story", color: "koke" });
    list = addPlotline(list, "The love story");
    expect(list[3].id).toBe("the-love-story-2");
    expect(addPlotline([], "!!!")[0]).toEqual({ id: "line", name: "!!!", color: "ai" });
    expect(renamePlotline(lines, "love", "  ")[1].name).toBeNull();
    expect(recolourPlotline(lines, "main", "seiji")[0].color).toBe("seiji");
    expect(reorderPlotline(lines, "love", -1).map((p) => p.id)).toEqual(["love", "main"]);
    expect(reorderPlotline(lines, "love", 5).map((p) => p.id)).toEqual(["main", "love"]);
  });

  it("chooses a structure: beat sheets take no beats, custom keeps them", () => {
    const plot = { structure: null, columns: [], custom_beats: [{ id: "x", name: "X", at: 1, end: null }] };
    expect(withStructure(plot, "three-act")).toEqual({ structure: { template: "three-act", beats: [] }, columns: [] });
    const beats = [{ id: "a", name: "A", at: 10, end: 20 }];
    expect(withStructure(plot, "custom", beats).structure).toEqual({ template: "custom", beats });
    expect(withStructure(plot, null).structure).toBeNull();
  });
});

// The plot grid and the plan's edits, as data: columns are manuscript folders,
// rows are plot lines, and each scene sits in the cells of the plot lines its
// `plotlines` field names, under the column of the folder that holds it. The
// beat ruler spreads the structure's beats over the book by their percentages.

import type { BeatDef, BinderNode, PlotColumn, PlotConfig, PlotlineDef } from "$shared/records";

export const PLOTLINE_INKS = ["ai", "fuji", "koke", "kaki", "kuchiba", "seiji", "nezumi"] as const;
export type PlotlineInk = (typeof PLOTLINE_INKS)[number];

export const BEAT_SHEETS = ["three-act", "save-the-cat", "heros-journey", "seven-point"] as const;

export interface SceneCard {
  id: string;
  title: string;
  beat: string | null;
}

export interface PlotGrid {
  columns: { column: PlotColumn; title: string }[];
  /** Rows in plot-line order, then the row of scenes on no plot line (id ""). */
  rows: { plotline: PlotlineDef | null; cells: SceneCard[][] }[];
}

/** The texts of a scene's `plotlines` field (a list, or one text). */
export function scenePlotlines(node: BinderNode): string[] {
  const value = node.meta["plotlines"];
  if (Array.isArray(value)) return value.filter((v): v is string => typeof v === "string");
  if (typeof value === "string" && value.trim() !== "") return [value.trim()];
  return [];
}

function sceneBeat(node: BinderNode): string | null {
  const value = node.meta["beat"];
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}

function scenesUnder(node: BinderNode, out: BinderNode[]): BinderNode[] {
  for (const child of node.children) {
    if (child.kind === "folder") scenesUnder(child, out);
    else out.push(child);
  }
  return out;
}

function findNode(node: BinderNode, id: string): BinderNode | null {
  if (node.id === id) return node;
  for (const child of node.children) {
    const found = findNode(child, id);
    if (found) return found;
  }
  return null;
}

export function buildPlotGrid(manuscript: BinderNode, plotlines: readonly PlotlineDef[], plot: PlotConfig): PlotGrid {
  const columns = plot.columns.map((column) => {
    const folder = findNode(manuscript, column.parent);
    return { column, title: column.title ?? folder?.title ?? column.parent, scenes: folder ? scenesUnder(folder, []) : [] };
  });
  const known = new Set(plotlines.map((p) => p.id));
  const row = (plotline: PlotlineDef | null) => ({
    plotline,
    cells: columns.map(({ scenes }) =>
      scenes
        .filter((s) => {
          const lines = scenePlotlines(s).filter((l) => known.has(l));
          return plotline ? lines.includes(plotline.id) : lines.length === 0;
        })
        .map((s) => ({ id: s.id, title: s.title, beat: sceneBeat(s) })),
    ),
  });
  return {
    columns: columns.map(({ column, title }) => ({ column, title })),
    rows: [...plotlines.map((p) => row(p)), row(null)],
  };
}

/** The manuscript's chapters (its folders at the top) as the grid's columns, in binder order. */
export function chapterColumns(manuscript: BinderNode): PlotColumn[] {
  return manuscript.children.filter((c) => c.kind === "folder").map((c) => ({ id: "", title: null, parent: c.id, after: null }));
}

/** A beat's place on the ruler, in percent of its width: left edge and width (a point beat has width 0). */
export function beatSpan(beat: BeatDef): { left: number; width: number } {
  const clamp = (n: number) => Math.min(100, Math.max(0, n));
  const left = clamp(beat.at);
  return { left, width: beat.end === null ? 0 : clamp(beat.end) - left };
}

/** The `plotlines` field after moving a scene from one plot line's row to another's. */
export function movedPlotlines(current: readonly string[], from: string | null, to: string | null): string[] {
  const kept = current.filter((l) => l !== from && l !== to);
  return to === null ? kept : [...kept, to];
}

// ---------------------------------------------------------------- plan edits

/** A new plot line with a fresh id from its name, and the first ink no line uses yet. */
export function addPlotline(list: readonly PlotlineDef[], name: string): PlotlineDef[] {
  const base =
    name
      .trim()
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, "-")
      .replace(/^-+|-+$/g, "") || "line";
  const ids = new Set(list.map((p) => p.id));
  let id = base;
  for (let n = 2; ids.has(id); n++) id = `${base}-${n}`;
  const used = new Set(list.map((p) => p.color));
  const color = PLOTLINE_INKS.find((ink) => !used.has(ink)) ?? PLOTLINE_INKS[list.length % PLOTLINE_INKS.length];
  const trimmed = name.trim();
  return [...list, { id, name: trimmed === "" ? null : trimmed, color }];
}

export function renamePlotline(list: readonly PlotlineDef[], id: string, name: string): PlotlineDef[] {
  const trimmed = name.trim();
  return list.map((p) => (p.id === id ? { ...p, name: trimmed === "" ? null : trimmed } : p));
}

export function recolourPlotline(list: readonly PlotlineDef[], id: string, color: PlotlineInk): PlotlineDef[] {
  return list.map((p) => (p.id === id ? { ...p, color } : p));
}

/** Moves a line by `step` places, staying within the list. */
export function reorderPlotline(list: readonly PlotlineDef[], id: string, step: number): PlotlineDef[] {
  const from = list.findIndex((p) => p.id === id);
  if (from < 0) return [...list];
  const to = Math.min(list.length - 1, Math.max(0, from + step));
  const out = [...list];
  const [moved] = out.splice(from, 1);
  out.splice(to, 0, moved);
  return out;
}

/** The plot settings as `plot_set` takes them, with another structure (null: none). */
export function withStructure(plot: PlotConfig, template: string | null, customBeats: BeatDef[] = []): PlotConfig {
  const structure = template === null ? null : { template, beats: template === "custom" ? customBeats : [] };
  return { structure, columns: plot.columns };
}

// The family tree drawn from the character entries' `family` lists: each entry
// one node, generations worked out from the ties (a parent one row above its
// child, spouses, siblings and cousins on one row), and within a row the
// children under their parents with spouses side by side.

import type { CodexEntry, FamilyRelation } from "$shared/records";

export interface TreeNode {
  id: string;
  title: string;
  /** The row, 0 the eldest. */
  generation: number;
  /** The place in its row, from 0. */
  column: number;
}

export interface TreeEdge {
  from: string;
  to: string;
  /** "parent": `from` is a parent of `to`. */
  kind: "parent" | "spouse" | "sibling";
}

export interface FamilyTree {
  nodes: TreeNode[];
  edges: TreeEdge[];
  /** The number of rows. */
  rows: number;
}

/** How many rows the other entry stands below this one, by what this entry is to it. */
const ROWS_BELOW: Record<FamilyRelation, number> = {
  father: 1,
  mother: 1,
  parent: 1,
  child: -1,
  sibling: 0,
  spouse: 0,
  cousin: 0,
  grandparent: 2,
  grandchild: -2,
  aunt: 1,
  uncle: 1,
  nibling: -1,
};

const PARENTS: ReadonlySet<FamilyRelation> = new Set(["father", "mother", "parent"]);

export function familyLayout(entries: readonly CodexEntry[]): FamilyTree {
  const known = new Map(entries.map((e) => [e.id, e]));
  // Every tie between two known entries, both ways, with the rows between them.
  const ties = new Map<string, { other: string; below: number }[]>();
  const tie = (a: string, b: string, below: number) => {
    if (!ties.has(a)) ties.set(a, []);
    if (!ties.has(b)) ties.set(b, []);
    ties.get(a)!.push({ other: b, below });
    ties.get(b)!.push({ other: a, below: -below });
  };
  const edges: TreeEdge[] = [];
  const seen = new Set<string>();
  const edge = (from: string, to: string, kind: TreeEdge["kind"]) => {
    const key = kind === "parent" ? `${kind} ${from} ${to}` : `${kind} ${[from, to].sort().join(" ")}`;
    if (seen.has(key)) return;
    seen.add(key);
    edges.push({ from, to, kind });
  };
  for (const entry of entries) {
    for (const link of entry.family) {
      if (!known.has(link.of) || link.of === entry.id) continue;
      tie(entry.id, link.of, ROWS_BELOW[link.relation]);
      if (PARENTS.has(link.relation)) edge(entry.id, link.of, "parent");
      else if (link.relation === "child") edge(link.of, entry.id, "parent");
      else if (link.relation === "spouse") edge(entry.id, link.of, "spouse");
      else if (link.relation === "sibling") edge(entry.id, link.of, "sibling");
    }
  }

  // Rows: each group of tied entries walked from its first entry; the first
  // row an entry gets stands (a tie that disagrees with it is not followed).
  const row = new Map<string, number>();
  for (const entry of entries) {
    if (!ties.has(entry.id) || row.has(entry.id)) continue;
    const group = [entry.id];
    row.set(entry.id, 0);
    for (let i = 0; i < group.length; i++) {
      const at = row.get(group[i])!;
      for (const { other, below } of ties.get(group[i])!) {
        if (row.has(other)) continue;
        row.set(other, at + below);
        group.push(other);
      }
    }
    const top = Math.min(...group.map((id) => row.get(id)!));
    for (const id of group) row.set(id, row.get(id)! - top);
  }

  const order = new Map(entries.map((e, i) => [e.id, i]));
  const parentsOf = new Map<string, string[]>();
  const spousesOf = new Map<string, string[]>();
  for (const e of edges) {
    if (e.kind === "parent") parentsOf.set(e.to, [...(parentsOf.get(e.to) ?? []), e.from]);
    if (e.kind === "spouse") {
      spousesOf.set(e.from, [...(spousesOf.get(e.from) ?? []), e.to]);
      spousesOf.set(e.to, [...(spousesOf.get(e.to) ?? []), e.from]);
    }
  }
  const rows = row.size ? Math.max(...row.values()) + 1 : 0;
  const column = new Map<string, number>();
  for (let r = 0; r < rows; r++) {
    const inRow = [...row.keys()].filter((id) => row.get(id) === r);
    // Under the middle of its placed parents; those without any keep the entries' order after them.
    const place = (id: string) => {
      const placed = (parentsOf.get(id) ?? []).filter((p) => column.has(p));
      return placed.length ? placed.reduce((s, p) => s + column.get(p)!, 0) / placed.length : Infinity;
    };
    inRow.sort((a, b) => place(a) - place(b) || order.get(a)! - order.get(b)!);
    const laid: string[] = [];
    for (const id of inRow) {
      if (laid.includes(id)) continue;
      laid.push(id);
      for (const spouse of spousesOf.get(id) ?? []) {
        if (row.get(spouse) === r && !laid.includes(spouse)) laid.push(spouse);
      }
    }
    laid.forEach((id, i) => column.set(id, i));
  }

  const nodes = entries
    .filter((e) => row.has(e.id))
    .map((e) => ({ id: e.id, title: e.title, generation: row.get(e.id)!, column: column.get(e.id)! }));
  return { nodes, edges, rows };
}

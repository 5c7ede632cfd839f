// Reading and reasoning about the binder tree: finding nodes, the rows the
// binder shows, where a dragged node may land, and keeping counts current.

import type { BinderNode, BinderTree, Counts } from "./records";

export interface Located {
  node: BinderNode;
  parent: BinderNode | null;
  index: number;
  inTrash: boolean;
  depth: number;
}

export function locate(tree: BinderTree, id: string): Located | null {
  const walk = (node: BinderNode, parent: BinderNode | null, index: number, inTrash: boolean, depth: number): Located | null => {
    if (node.id === id) return { node, parent, index, inTrash, depth };
    for (let i = 0; i < node.children.length; i++) {
      const hit = walk(node.children[i], node, i, inTrash, depth + 1);
      if (hit) return hit;
    }
    return null;
  };
  const inManuscript = walk(tree.manuscript, null, 0, false, 0);
  if (inManuscript) return inManuscript;
  for (let i = 0; i < tree.trash.length; i++) {
    const hit = walk(tree.trash[i], null, i, true, 0);
    if (hit) return hit;
  }
  return null;
}

/** Ids from the top down to the node's parent (the node itself not included). */
export function ancestorIds(tree: BinderTree, id: string): string[] {
  const path: string[] = [];
  const walk = (node: BinderNode): boolean => {
    if (node.id === id) return true;
    path.push(node.id);
    for (const child of node.children) if (walk(child)) return true;
    path.pop();
    return false;
  };
  if (walk(tree.manuscript)) return path;
  for (const item of tree.trash) if (walk(item)) return path;
  return [];
}

export function isWithin(node: BinderNode, id: string): boolean {
  if (node.id === id) return true;
  return node.children.some((c) => isWithin(c, id));
}

export interface Row {
  node: BinderNode;
  depth: number;
  parentId: string | null;
  inTrash: boolean;
  expanded: boolean;
}

/** The rows shown for a list of top nodes, descending into expanded folders. */
export function visibleRows(top: readonly BinderNode[], expanded: ReadonlySet<string>, inTrash: boolean, parentId: string | null = null): Row[] {
  const rows: Row[] = [];
  const walk = (node: BinderNode, depth: number, parent: string | null) => {
    const open = node.kind === "folder" && expanded.has(node.id);
    rows.push({ node, depth, parentId: parent, inTrash, expanded: open });
    if (open) for (const child of node.children) walk(child, depth + 1, node.id);
  };
  for (const node of top) walk(node, 0, parentId);
  return rows;
}

export type DropZone = "before" | "after" | "inside";

export interface MoveTarget {
  parent: string;
  /** Position among the parent's other children (the dragged node not counted). */
  index: number;
}

/**
 * Where `draggedId` lands when dropped on `overId` in `zone`, as the
 * arguments of a move; null when that drop is not allowed (the root, the trash,
 * into itself or below itself, inside a document, or where it already is).
 */
export function dropTarget(tree: BinderTree, draggedId: string, overId: string, zone: DropZone): MoveTarget | null {
  const root = tree.manuscript;
  if (draggedId === root.id) return null;
  const dragged = locate(tree, draggedId);
  const over = locate(tree, overId);
  if (!dragged || !over || dragged.inTrash || over.inTrash || !dragged.parent) return null;

  let parent: BinderNode;
  let siblingsBefore: number;
  if (zone === "inside" || over.node.id === root.id) {
    if (over.node.kind !== "folder") return null;
    parent = over.node;
    siblingsBefore = parent.children.filter((c) => c.id !== draggedId).length;
  } else {
    if (!over.parent) return null;
    parent = over.parent;
    const others = parent.children.filter((c) => c.id !== draggedId);
    const at = others.findIndex((c) => c.id === overId);
    if (at < 0) return null; // dropped on itself
    siblingsBefore = zone === "before" ? at : at + 1;
  }
  if (isWithin(dragged.node, parent.id)) return null;
  if (parent.id === dragged.parent.id && siblingsBefore === dragged.index) return null;
  return { parent: parent.id, index: siblingsBefore };
}

/** The move of one step up (-1) or down (+1) among its siblings, or null at the edge. */
export function stepTarget(tree: BinderTree, id: string, delta: -1 | 1): MoveTarget | null {
  const at = locate(tree, id);
  if (!at || !at.parent || at.inTrash) return null;
  const index = at.index + delta;
  if (index < 0 || index >= at.parent.children.length) return null;
  return { parent: at.parent.id, index };
}

/** Where a new node goes when created "after the current one". */
export function creationPoint(tree: BinderTree, currentId: string | null): { parent: string; index?: number } {
  const root = tree.manuscript;
  if (!currentId) return { parent: root.id };
  const at = locate(tree, currentId);
  if (!at || at.inTrash) return { parent: root.id };
  if (at.node.kind === "folder") return { parent: at.node.id };
  return { parent: at.parent ? at.parent.id : root.id, index: at.index + 1 };
}

/** A copy of the tree with a document's new counts, its folders' sums following. */
export function withDocCounts(tree: BinderTree, id: string, counts: Counts): BinderTree {
  const update = (node: BinderNode): BinderNode => {
    if (node.id === id && node.kind === "doc") return { ...node, counts: { ...counts } };
    if (node.kind !== "folder" || !isWithin(node, id)) return node;
    const children = node.children.map(update);
    let words = 0;
    let chars = 0;
    for (const c of children) {
      words += c.counts.words;
      chars += c.counts.chars;
    }
    return { ...node, children, counts: { words, chars } };
  };
  return { manuscript: update(tree.manuscript), trash: tree.trash.map(update) };
}

/** Every document id of a subtree, the node itself included. */
export function docIds(node: BinderNode): string[] {
  const out: string[] = [];
  const walk = (n: BinderNode) => {
    if (n.kind === "doc") out.push(n.id);
    n.children.forEach(walk);
  };
  walk(node);
  return out;
}

// The binder's reasoning about its tree: the rows it shows, where a dragged node may land,
// and where a new node goes.

import { naturalCompare } from "$shared/natural-order";
import type { BinderNode, BinderTree, NodeKind } from "$shared/records";
import { isWithin, locate } from "$features/project";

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

/** Nodes sorted by title in the core's natural order (numbers by value, case folded). */
export function naturalOrder(nodes: readonly BinderNode[]): BinderNode[] {
  return [...nodes].sort((a, b) => naturalCompare(a.title, b.title));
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

/** One step out of its folder: into the folder's parent, just after the folder; null at the top. */
export function outdentTarget(tree: BinderTree, id: string): MoveTarget | null {
  const at = locate(tree, id);
  if (!at || !at.parent || at.inTrash) return null;
  const folder = locate(tree, at.parent.id);
  if (!folder || !folder.parent) return null;
  return { parent: folder.parent.id, index: folder.index + 1 };
}

/** Into the folder just above it, at that folder's end; null when the row above is no folder. */
export function indentTarget(tree: BinderTree, id: string): MoveTarget | null {
  const at = locate(tree, id);
  if (!at || !at.parent || at.inTrash || at.index === 0) return null;
  const above = at.parent.children[at.index - 1];
  if (above.kind !== "folder") return null;
  return { parent: above.id, index: above.children.length };
}

/**
 * Where a new node goes with `currentId` selected. A scene goes into a selected folder, or
 * after a selected scene. A folder goes beside the selection's folder, at that folder's
 * level: after a selected folder, after the folder holding a selected scene (after the scene
 * itself at the top). Nothing selected: at the end of the manuscript.
 */
export function creationPoint(tree: BinderTree, currentId: string | null, kind: NodeKind = "doc"): { parent: string; index?: number } {
  const root = tree.manuscript;
  if (!currentId) return { parent: root.id };
  const at = locate(tree, currentId);
  if (!at || at.inTrash || !at.parent) return { parent: root.id };
  if (kind === "doc") {
    if (at.node.kind === "folder") return { parent: at.node.id };
    return { parent: at.parent.id, index: at.index + 1 };
  }
  if (at.node.kind === "folder" || at.parent.id === root.id) return { parent: at.parent.id, index: at.index + 1 };
  const folder = locate(tree, at.parent.id);
  if (!folder || !folder.parent) return { parent: root.id };
  return { parent: folder.parent.id, index: folder.index + 1 };
}

// Reading the binder tree of the open project: finding nodes and their ancestors, and
// keeping counts current.

import { sumCounts } from "$shared/format";
import type { BinderNode, BinderTree, Counts } from "$shared/records";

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

/** A copy of the tree with a document's new counts, its folders' sums following. */
export function withDocCounts(tree: BinderTree, id: string, counts: Counts): BinderTree {
  const update = (node: BinderNode): BinderNode => {
    if (node.id === id && node.kind === "doc") return { ...node, counts: { ...counts } };
    if (node.kind !== "folder" || !isWithin(node, id)) return node;
    const children = node.children.map(update);
    return { ...node, children, counts: sumCounts(children.map((c) => c.counts)) };
  };
  return { manuscript: update(tree.manuscript), trash: tree.trash.map(update) };
}

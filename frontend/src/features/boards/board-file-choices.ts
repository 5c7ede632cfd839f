// The files a file card may show, by their names: the manuscript's documents, the
// research items and the pictures of the research folder.

import type { BinderNode, BinderTree, ResearchItem } from "$shared/records";

export type FileChoiceGroup = "documents" | "research" | "pictures";

export interface FileChoice {
  path: string;
  name: string;
  group: FileChoiceGroup;
}

function documentsOf(node: BinderNode, into: FileChoice[]): void {
  if (node.kind === "doc" && node.path) into.push({ path: node.path, name: node.title || node.path, group: "documents" });
  for (const child of node.children) documentsOf(child, into);
}

/** Every file a card may show, documents in binder order, then research items, then pictures. */
export function fileChoices(tree: BinderTree | null, research: readonly ResearchItem[]): FileChoice[] {
  const choices: FileChoice[] = [];
  if (tree) documentsOf(tree.manuscript, choices);
  for (const item of research) if (item.kind !== "image") choices.push({ path: item.path, name: item.title || item.path, group: "research" });
  for (const item of research) if (item.kind === "image") choices.push({ path: item.path, name: item.title || item.path, group: "pictures" });
  return choices;
}

/** The names the choices give their paths, for card and connection titles. */
export function namesOf(choices: readonly FileChoice[]): Map<string, string> {
  return new Map(choices.map((c) => [c.path, c.name]));
}

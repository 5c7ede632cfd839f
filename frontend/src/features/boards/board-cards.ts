// What a pin board shows of its cards, and the save that keeps both versions
// when the file changed on disk. Board files come from outside (synced, or
// written by other JSON Canvas tools): a link card opens only an http(s)
// address, and card texts are shown as text, never as markup.

import type { BoardData, BoardEdge, BoardEdgeKind, BoardNode } from "$shared/records";
import { isBackendError } from "$shared/backend";

/** The address a link card may open in the desktop browser: http or https only, else null. */
export function safeLinkUrl(url: string | undefined): string | null {
  if (!url) return null;
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return null;
  }
  if (parsed.protocol !== "http:" && parsed.protocol !== "https:") return null;
  if (parsed.username || parsed.password) return null;
  return parsed.href;
}

/** The line a card shows: its text, label, file or link, by kind; plain text. */
export function cardCaption(node: BoardNode): string {
  switch (node.type) {
    case "text":
      return node.text ?? "";
    case "group":
      return node.label ?? "";
    case "file":
      return node.file ?? "";
    case "link":
      return node.url ?? "";
  }
}

export const EDGE_KINDS: readonly BoardEdgeKind[] = ["ally", "secret", "tension", "custom"];

/** A fresh id within the board (cards and connections share no ids). */
export function freshBoardId(taken: readonly { id: string }[], prefix: string): string {
  const ids = new Set(taken.map((t) => t.id));
  for (let n = ids.size + 1; ; n++) {
    const id = `${prefix}${n}`;
    if (!ids.has(id)) return id;
  }
}

/** A new card of a kind at a place, with the kind's text left empty; a file card shows `file`. */
export function newCard(nodes: readonly BoardNode[], type: BoardNode["type"], x: number, y: number, file = ""): BoardNode {
  const card: BoardNode = { id: freshBoardId(nodes, "n"), type, x: Math.round(x), y: Math.round(y), width: 240, height: 120 };
  if (type === "text") card.text = "";
  if (type === "group") card.label = "";
  if (type === "link") card.url = "https://";
  if (type === "file") card.file = file;
  return card;
}

/** Removing a card takes its connections with it. */
export function withoutCard(board: { nodes: BoardNode[]; edges: BoardEdge[] }, id: string) {
  return {
    nodes: board.nodes.filter((n) => n.id !== id),
    edges: board.edges.filter((e) => e.fromNode !== id && e.toNode !== id),
  };
}

/** The calls a save needs; given so that the rule can be tested without the core. */
export interface BoardSaveCalls {
  save(id: string, nodes: BoardNode[], edges: BoardEdge[], expectedRev: string): Promise<BoardData>;
  read(id: string): Promise<BoardData>;
  create(name: string, nodes: BoardNode[], edges: BoardEdge[]): Promise<BoardData>;
}

/** What a save came to: written, or kept as a new board beside the changed one. */
export type BoardSaveOutcome =
  | { kind: "saved"; board: BoardData }
  | { kind: "kept"; board: BoardData; theirs: BoardData };

/**
 * Saves the writer's version against the revision last read. When the file
 * changed on disk meanwhile, the other version is read again and the writer's
 * is kept as a new board named after the old one, so neither is lost.
 */
export async function saveBoard(
  calls: BoardSaveCalls,
  board: BoardData,
  nodes: BoardNode[],
  edges: BoardEdge[],
  keptName: (name: string) => string,
): Promise<BoardSaveOutcome> {
  try {
    return { kind: "saved", board: await calls.save(board.info.id, nodes, edges, board.info.rev) };
  } catch (e) {
    if (!isBackendError(e, "conflict")) throw e;
    const theirs = await calls.read(board.info.id);
    const mine = await calls.create(keptName(board.info.name), nodes, edges);
    return { kind: "kept", board: mine, theirs };
  }
}

// Where things go on a board: the free place for a new card, the points where a
// connection leaves and reaches the cards' borders, and the words that name a card
// or a connection to the writer (titles, never the cards' internal ids).

import type { BoardEdge, BoardNode } from "$shared/records";

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

/** The space kept between a new card and the cards around it. */
export const CARD_GAP = 16;
const STEP = 24;
const RINGS = 40;

function overlaps(x: number, y: number, size: Size, n: BoardNode): boolean {
  return (
    x < n.x + n.width + CARD_GAP && n.x < x + size.width + CARD_GAP && y < n.y + n.height + CARD_GAP && n.y < y + size.height + CARD_GAP
  );
}

/**
 * The top-left corner of a card of `size` that covers no other card: the free place
 * nearest `near` (the card centred there), else the place after the last card.
 * Never left of or above the board's origin.
 */
export function freePlace(nodes: readonly BoardNode[], size: Size, near: Point): Point {
  const start = { x: Math.max(0, Math.round(near.x - size.width / 2)), y: Math.max(0, Math.round(near.y - size.height / 2)) };
  const free = (x: number, y: number) => x >= 0 && y >= 0 && !nodes.some((n) => overlaps(x, y, size, n));
  for (let ring = 0; ring <= RINGS; ring++) {
    let best: Point | null = null;
    let bestDistance = Infinity;
    for (let dx = -ring; dx <= ring; dx++) {
      for (let dy = -ring; dy <= ring; dy++) {
        if (Math.max(Math.abs(dx), Math.abs(dy)) !== ring) continue;
        const x = start.x + dx * STEP;
        const y = start.y + dy * STEP;
        const distance = dx * dx + dy * dy;
        if (distance < bestDistance && free(x, y)) {
          best = { x, y };
          bestDistance = distance;
        }
      }
    }
    if (best) return best;
  }
  const last = nodes[nodes.length - 1];
  const right = Math.max(0, ...nodes.map((n) => n.x + n.width));
  return { x: Math.round(right + CARD_GAP), y: Math.max(0, Math.round(last?.y ?? start.y)) };
}

function centre(n: BoardNode): Point {
  return { x: n.x + n.width / 2, y: n.y + n.height / 2 };
}

/** Where the line from `n`'s centre towards `toward` crosses `n`'s border. */
function borderPoint(n: BoardNode, toward: Point): Point {
  const c = centre(n);
  const dx = toward.x - c.x;
  const dy = toward.y - c.y;
  if (dx === 0 && dy === 0) return c;
  const scale = Math.min(dx === 0 ? Infinity : n.width / 2 / Math.abs(dx), dy === 0 ? Infinity : n.height / 2 / Math.abs(dy));
  if (scale >= 1) return c;
  return { x: c.x + dx * scale, y: c.y + dy * scale };
}

/** The ends of a connection: on the borders of its cards, so that its arrow head shows. */
export function edgeEnds(from: BoardNode, to: BoardNode): { from: Point; to: Point } {
  return { from: borderPoint(from, centre(to)), to: borderPoint(to, centre(from)) };
}

function firstLine(text: string | undefined, cap = 40): string {
  const line = (text ?? "").trim().split("\n", 1)[0].trim();
  return line.length > cap ? `${line.slice(0, cap - 1).trimEnd()}…` : line;
}

function fileName(path: string): string {
  const base = path.split("/").pop() ?? path;
  return base.replace(/\.[A-Za-z0-9]{1,5}$/, "") || base;
}

/**
 * The title a card goes by: a file card by the name of its document, research item
 * or picture (`names` maps paths to names), else by its file's name; the other kinds
 * by the first line of their text, label or address; `untitled` when that is empty.
 */
export function cardTitle(node: BoardNode, names: ReadonlyMap<string, string>, untitled: string): string {
  let title = "";
  if (node.type === "file") title = node.file ? (names.get(node.file) ?? fileName(node.file)) : "";
  else if (node.type === "text") title = firstLine(node.text);
  else if (node.type === "group") title = firstLine(node.label);
  else title = firstLine(node.url);
  return title || untitled;
}

/** What a connection is called: its own label, else "from → to" by the cards' titles. */
export function edgeTitle(edge: BoardEdge, nodes: readonly BoardNode[], names: ReadonlyMap<string, string>, untitled: string): string {
  if (edge.label?.trim()) return edge.label.trim();
  const title = (id: string) => {
    const node = nodes.find((n) => n.id === id);
    return node ? cardTitle(node, names, untitled) : untitled;
  };
  return `${title(edge.fromNode)} → ${title(edge.toNode)}`;
}

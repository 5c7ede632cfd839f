// The text around a hit as the list shows it: the backend sends at most `CONTEXT_CHARS`
// characters of the hit's line on each side, cut wherever the count ends. A side that
// reaches the limit was (almost always) cut: it loses its broken word at the outer end and
// carries an ellipsis there. A side shorter than the limit is the line's own start or end.

export const CONTEXT_CHARS = 40;

const ELLIPSIS = "…";

function charCount(text: string): number {
  let n = 0;
  for (const _ of text) n++;
  return n;
}

/** The context before a hit, starting at a word boundary. */
export function contextBefore(before: string): string {
  if (charCount(before) < CONTEXT_CHARS) return before;
  const space = before.search(/\s/);
  // No white space at all (one long word, or a script without spaces): keep the characters.
  if (space < 0) return ELLIPSIS + before;
  return ELLIPSIS + before.slice(space).replace(/^\s+/, "");
}

/** The context after a hit, ending at a word boundary. */
export function contextAfter(after: string): string {
  if (charCount(after) < CONTEXT_CHARS) return after;
  const match = /\s\S*$/.exec(after);
  if (!match) return after + ELLIPSIS;
  return after.slice(0, match.index).replace(/\s+$/, "") + ELLIPSIS;
}

// Keeps a YAML front matter block out of the writer's sight. The text the
// editor shows is the body; the hidden head goes back in front of it on every
// save, byte for byte, so nothing of it is ever lost.

export interface SplitText {
  /** The hidden part: byte-order mark, opening fence, YAML, closing fence and its line end. */
  head: string;
  /** What the writer edits. */
  body: string;
}

const OPEN = /^(\uFEFF?)---[ \t]*(\r?\n)/;
const CLOSE = /^(---|\.\.\.)[ \t]*(\r?\n|$)/;

/** Splits off a leading front matter block; a block without its closing fence stays in the body. */
export function splitFrontMatter(text: string): SplitText {
  const open = OPEN.exec(text);
  if (!open) return { head: "", body: text };
  let at = open[0].length;
  while (at <= text.length) {
    const end = text.indexOf("\n", at);
    const line = end < 0 ? text.slice(at) : text.slice(at, end + 1);
    if (CLOSE.test(line)) {
      const headEnd = at + line.length;
      return { head: text.slice(0, headEnd), body: text.slice(headEnd) };
    }
    if (end < 0) break;
    at = end + 1;
  }
  return { head: "", body: text };
}

export function joinFrontMatter(split: SplitText): string {
  return split.head + split.body;
}

// How the compile reads the lines of a body as paragraphs. A blank line ends a paragraph; a
// single line break inside one is a soft break, which the compile sets as a space; a line
// ending in a backslash (or two spaces) keeps its break. The editor shows the text the same
// way: it joins the lines of a paragraph at its soft breaks and leaves every other line be.

/** The hard line break the editor writes for Shift+Enter: a backslash at the line's end. */
export const HARD_BREAK = "\\\n";

/** What Enter writes between two paragraphs: a blank line. */
export const PARAGRAPH_BREAK = "\n\n";

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
// Lines that start a block of their own: headings, quotes, list items, tables, HTML,
// thematic breaks and setext underlines.
const BLOCK_START = /^ {0,3}(?:#{1,6}(?:\s|$)|>|[-*+](?:\s|$)|\d{1,9}[.)](?:\s|$)|\||<|(?:[-*_]\s*){3,}$|=+\s*$)/;

function isBlank(line: string): boolean {
  return /^\s*$/.test(line);
}

function endsInHardBreak(line: string): boolean {
  return /\\$/.test(line) || / {2,}$/.test(line);
}

/**
 * The offsets (UTF-16 code units) of the line breaks of `text` that the compile reads as soft
 * breaks: both neighbouring lines are plain paragraph text and the first does not end in a
 * hard break.
 */
export function softBreakOffsets(text: string): number[] {
  const lines = text.split("\n");
  const offsets: number[] = [];
  let fence: string | null = null;
  let previousIsProse = false;
  let at = 0;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const opens = FENCE.exec(line);
    let prose = false;
    if (fence !== null) {
      if (opens && opens[1][0] === fence[0] && opens[1].length >= fence.length && isBlank(line.slice(opens[0].length))) fence = null;
    } else if (opens) {
      fence = opens[1];
    } else if (!isBlank(line) && !BLOCK_START.test(line)) {
      // An indented line opens code after a blank line but continues a paragraph.
      prose = previousIsProse || !/^(?: {4}|\t)/.test(line);
    }
    if (prose && previousIsProse && !endsInHardBreak(lines[i - 1])) offsets.push(at - 1);
    previousIsProse = prose;
    at += line.length + 1;
  }
  return offsets;
}

/**
 * The offsets of the backslashes that end a line as a hard break inside a paragraph (shown
 * faint in the editor).
 */
export function hardBreakMarks(text: string): number[] {
  const marks: number[] = [];
  const lines = text.split("\n");
  let at = 0;
  let fence = false;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (FENCE.test(line)) fence = !fence;
    else if (!fence && i + 1 < lines.length && /\\$/.test(line) && !/\\\\$/.test(line) && !isBlank(lines[i + 1])) {
      marks.push(at + line.length - 1);
    }
    at += line.length + 1;
  }
  return marks;
}

/**
 * The change Enter makes at `cursor` in a paragraph: the spaces around the cursor and a soft
 * break right beside it give way to one blank line, so the text after the cursor starts the
 * next paragraph.
 */
export function paragraphBreakAt(text: string, cursor: number): { from: number; to: number; insert: string } {
  let from = cursor;
  let to = cursor;
  while (from > 0 && (text[from - 1] === " " || text[from - 1] === "\t")) from--;
  while (to < text.length && (text[to] === " " || text[to] === "\t")) to++;
  const soft = new Set(softBreakOffsets(text));
  // A hard break beside the cursor gives way too, or its backslash would end the paragraph.
  if (to < text.length && soft.has(to)) to++;
  else if (from > 0 && soft.has(from - 1)) from--;
  else if (from >= 2 && text.startsWith(HARD_BREAK, from - 2)) from -= 2;
  else if (text[from - 1] === "\\" && text[from - 2] !== "\\" && text[to] === "\n") {
    from--;
    to++;
  }
  // At the start of a line after a blank one (or of the text) one more break is enough.
  const lineStart = text.lastIndexOf("\n", from - 1) + 1;
  return { from, to, insert: from === lineStart ? "\n" : PARAGRAPH_BREAK };
}

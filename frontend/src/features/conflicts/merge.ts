// "Keep both": the writer's text first, then the text found on disk between
// two marker comments, so nothing of either is lost and the merge is by hand.
// The markers are HTML comments: visible while editing, never in the book.

export function keepBoth(mine: string, theirs: string, marker: string): string {
  const top = mine.replace(/\s+$/, "");
  const bottom = theirs.replace(/^\s*\n/, "").replace(/\s+$/, "");
  const open = `<!-- ${marker} -->`;
  const close = `<!-- /${marker} -->`;
  return `${top}\n\n${open}\n\n${bottom}\n\n${close}\n`;
}

// What the grammar checks report: one finding of a rule over a range of the text, with the
// edits that would mend it. Offsets count UTF-16 code units, as the editor does.

export type LintKind = "spelling" | "grammar" | "style";

/** One way to mend a finding: replace the range with `insert` (empty: remove it). */
export interface LintFix {
  from: number;
  to: number;
  insert: string;
}

export interface GrammarLint {
  from: number;
  to: number;
  /** The rule's name, as the ignored-rules list keeps it. */
  rule: string;
  kind: LintKind;
  message: string;
  /** The text the finding covers. */
  text: string;
  fixes: LintFix[];
}

/** The lists the writer keeps: words the spell check accepts and rules switched off. */
export interface LintLists {
  words: readonly string[];
  ignored: readonly string[];
}

/**
 * Leaves out what the writer silenced: spelling findings on a word of the personal
 * dictionary (any letter case) and every finding of an ignored rule.
 */
export function withoutSilenced(lints: GrammarLint[], lists: LintLists): GrammarLint[] {
  const words = new Set(lists.words.map((w) => w.toLowerCase()));
  const ignored = new Set(lists.ignored);
  return lints.filter((l) => !ignored.has(l.rule) && !(l.kind === "spelling" && words.has(l.text.toLowerCase())));
}

/** Findings in text order; of two over the same start, the longer first. */
export function inTextOrder(lints: GrammarLint[]): GrammarLint[] {
  return [...lints].sort((a, b) => a.from - b.from || b.to - a.to);
}

/** How a fix reads on its button: the text it puts in, spaces shown; `removeText` for a
 * fix that only takes text out. */
export function fixLabel(fix: LintFix, removeText: string): string {
  if (fix.insert === "") return removeText;
  if (fix.insert.trim() === "") return fix.insert.replace(/ /g, "␣");
  return fix.insert;
}

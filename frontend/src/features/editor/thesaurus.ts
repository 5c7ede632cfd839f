// The thesaurus popover's logic: the word at the cursor, the senses grouped as the lookup
// ranks them, and the replacement of the word by a synonym in one undo step.

import { EditorSelection, type EditorState, type TransactionSpec } from "@codemirror/state";
import { isolateHistory } from "@codemirror/commands";
import type { EditorView } from "@codemirror/view";
import type { ThesaurusSense } from "$features/settings";

export interface WordRange {
  from: number;
  to: number;
  word: string;
}

const LETTER = /[\p{L}\p{M}\p{N}]/u;
const JOINER = /['’-]/u;

/**
 * The word at `pos` in `text` (touching the cursor from either side): letters and digits,
 * with an apostrophe or hyphen inside it ("class's", "buku-buku"). Null between words.
 */
export function wordAt(text: string, pos: number): WordRange | null {
  const chars = Array.from(text);
  // Offsets of each character in UTF-16 units.
  const starts: number[] = [];
  let at = 0;
  for (const c of chars) {
    starts.push(at);
    at += c.length;
  }
  starts.push(at);
  let index = starts.findIndex((s) => s >= pos);
  if (index < 0) index = chars.length;
  if (starts[index] !== pos) index--; // inside a surrogate pair: the character holding it
  const isLetter = (i: number) => i >= 0 && i < chars.length && LETTER.test(chars[i]);
  const inWord = (i: number) => isLetter(i) || (i > 0 && i < chars.length - 1 && JOINER.test(chars[i]) && isLetter(i - 1) && isLetter(i + 1));
  let start = inWord(index) ? index : inWord(index - 1) ? index - 1 : -1;
  if (start < 0) return null;
  let end = start;
  while (inWord(start - 1)) start--;
  while (inWord(end + 1)) end++;
  return { from: starts[start], to: starts[end + 1], word: chars.slice(start, end + 1).join("") };
}

/** The lookup's tiers: marked senses with synonyms, plain ones, senses with only related
 * words or antonyms, and bare definitions. */
export type SenseTier = 0 | 1 | 2 | 3;

export function senseTier(s: ThesaurusSense): SenseTier {
  if (s.synonyms.length > 0) return s.register !== null || s.nuance !== null ? 0 : 1;
  return s.related.length > 0 || s.antonyms.length > 0 ? 2 : 3;
}

export interface SenseGroup {
  /** "synonyms" for tiers 0 and 1, "related" for 2, "definitions" for 3. */
  heading: "synonyms" | "related" | "definitions";
  senses: ThesaurusSense[];
}

/** The senses in the lookup's order, gathered under headings (consecutive tiers only). */
export function senseGroups(senses: ThesaurusSense[]): SenseGroup[] {
  const groups: SenseGroup[] = [];
  for (const s of senses) {
    const tier = senseTier(s);
    const heading = tier <= 1 ? "synonyms" : tier === 2 ? "related" : "definitions";
    const last = groups[groups.length - 1];
    if (last && last.heading === heading) last.senses.push(s);
    else groups.push({ heading, senses: [s] });
  }
  return groups;
}

/** The synonym written as the word it replaces is: Capitalised or ALL CAPITALS kept. */
export function inCaseOfWord(original: string, synonym: string): string {
  const letters = original.replace(/[^\p{L}]/gu, "");
  if (letters.length > 1 && letters === letters.toUpperCase() && letters !== letters.toLowerCase()) return synonym.toUpperCase();
  const first = Array.from(original)[0] ?? "";
  if (first !== first.toLowerCase() && first === first.toUpperCase()) {
    const [head, ...rest] = Array.from(synonym);
    return (head ?? "").toUpperCase() + rest.join("");
  }
  return synonym;
}

/**
 * The edit that replaces the word by the synonym as one step of the undo history, or null
 * when the word no longer stands where it was looked up.
 */
export function replacementOf(state: EditorState, range: WordRange, synonym: string): TransactionSpec | null {
  if (state.sliceDoc(range.from, range.to) !== range.word) return null;
  const insert = inCaseOfWord(range.word, synonym);
  return {
    changes: { from: range.from, to: range.to, insert },
    selection: EditorSelection.cursor(range.from + insert.length),
    annotations: isolateHistory.of("full"),
    userEvent: "input.replace",
  };
}

/** Replaces the word by the synonym; answers whether it did. */
export function replaceWord(view: EditorView, range: WordRange, synonym: string): boolean {
  const change = replacementOf(view.state, range, synonym);
  if (!change) return false;
  view.dispatch(change);
  view.focus();
  return true;
}

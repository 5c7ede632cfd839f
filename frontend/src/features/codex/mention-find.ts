// Finding the names of codex entries in the text open in the editor, by the same rules as
// the core's mention counts: the patterns come from the core ("codex_patterns", longest
// first), ASCII letters fold in every case mode, an "auto" name that begins with a capital
// must begin with that capital, a word boundary is needed where the name's end is a word
// character outside the scripts written without spaces, and a Latin name may carry one
// Indonesian enclitic. Matches never overlap: at one place the first pattern in the list
// wins, and a match starting inside a kept one is passed over. Offsets are the editor's own
// (UTF-16 code units).

import type { CodexPattern } from "$shared/records";

export interface NameRange {
  from: number;
  to: number;
  entryId: string;
}

interface Flags {
  firstCapital: number | null;
  caseSensitive: boolean;
  boundaryBefore: boolean;
  boundaryAfter: boolean;
  enclitics: boolean;
}

interface TrieNode {
  next: Map<number, TrieNode>;
  /** Patterns ending here, by their index in the list. */
  ends: number[];
}

export interface NameFinder {
  patterns: readonly CodexPattern[];
  flags: Flags[];
  root: TrieNode;
}

const ENCLITICS = ["nya", "lah", "kah", "pun", "ku", "mu"];
const LETTER_OR_NUMBER = /[\p{L}\p{N}]/u;
const UPPERCASE = /\p{Lu}/u;
const LATIN = /\p{Script=Latin}/u;

function foldAscii(unit: number): number {
  return unit >= 65 && unit <= 90 ? unit | 0x20 : unit;
}

export function isWordChar(c: number): boolean {
  if (c < 0x80) return (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 48 && c <= 57);
  return LETTER_OR_NUMBER.test(String.fromCodePoint(c));
}

function writtenWithoutSpaces(c: number): boolean {
  return (
    c === 0x3005 ||
    c === 0x3007 ||
    (c >= 0x3040 && c <= 0x30ff) ||
    (c >= 0x31f0 && c <= 0x31ff) ||
    (c >= 0x3400 && c <= 0x4dbf) ||
    (c >= 0x4e00 && c <= 0x9fff) ||
    (c >= 0xf900 && c <= 0xfaff) ||
    (c >= 0xff66 && c <= 0xff9f) ||
    (c >= 0x20000 && c <= 0x3134f)
  );
}

function needsBoundary(c: number): boolean {
  return isWordChar(c) && !writtenWithoutSpaces(c);
}

function isLatinLetter(c: number): boolean {
  if (c < 0x80) return (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
  return LATIN.test(String.fromCodePoint(c));
}

function isUppercase(c: number): boolean {
  if (c < 0x80) return c >= 65 && c <= 90;
  return UPPERCASE.test(String.fromCodePoint(c));
}

/** The code point that ends just before `at` (a space at the start). */
function charBefore(text: string, at: number): number {
  if (at <= 0) return 32;
  const low = text.charCodeAt(at - 1);
  if (low >= 0xdc00 && low <= 0xdfff && at >= 2) {
    const high = text.charCodeAt(at - 2);
    if (high >= 0xd800 && high <= 0xdbff) return ((high - 0xd800) << 10) + (low - 0xdc00) + 0x10000;
  }
  return low;
}

function charAt(text: string, at: number): number {
  return text.codePointAt(at) ?? 32;
}

function flagsOf(p: CodexPattern): Flags {
  const first = p.text.length ? charAt(p.text, 0) : 32;
  const last = p.text.length ? charBefore(p.text, p.text.length) : 32;
  return {
    firstCapital: p.case === "auto" && isUppercase(first) ? first : null,
    caseSensitive: p.case === "sensitive",
    boundaryBefore: needsBoundary(first),
    boundaryAfter: needsBoundary(last),
    enclitics: isLatinLetter(last),
  };
}

export function buildNameFinder(patterns: readonly CodexPattern[]): NameFinder {
  const root: TrieNode = { next: new Map(), ends: [] };
  patterns.forEach((p, index) => {
    if (!p.text) return;
    let node = root;
    for (let i = 0; i < p.text.length; i++) {
      const unit = foldAscii(p.text.charCodeAt(i));
      let child = node.next.get(unit);
      if (!child) {
        child = { next: new Map(), ends: [] };
        node.next.set(unit, child);
      }
      node = child;
    }
    node.ends.push(index);
  });
  return { patterns, flags: patterns.map(flagsOf), root };
}

/** Whether `text` holds `suffix` (ASCII, lower case) at `at`, ASCII letters of either case. */
function startsWithFolded(text: string, at: number, suffix: string): boolean {
  if (at + suffix.length > text.length) return false;
  for (let i = 0; i < suffix.length; i++) if (foldAscii(text.charCodeAt(at + i)) !== suffix.charCodeAt(i)) return false;
  return true;
}

function endsWord(text: string, at: number): boolean {
  return at >= text.length || !isWordChar(charAt(text, at));
}

function accepted(finder: NameFinder, text: string, from: number, index: number): boolean {
  const pattern = finder.patterns[index]!;
  const flags = finder.flags[index]!;
  const to = from + pattern.text.length;
  if (flags.caseSensitive && text.slice(from, to) !== pattern.text) return false;
  if (flags.firstCapital !== null && charAt(text, from) !== flags.firstCapital) return false;
  if (flags.boundaryBefore && isWordChar(charBefore(text, from))) return false;
  if (!flags.boundaryAfter) return true;
  if (flags.enclitics) {
    for (const suffix of ENCLITICS) {
      if (startsWithFolded(text, to, suffix) && endsWord(text, to + suffix.length)) return true;
    }
  }
  return endsWord(text, to);
}

/** The names in `text`, in text order. */
export function findNames(finder: NameFinder, text: string): NameRange[] {
  const found: NameRange[] = [];
  if (!finder.patterns.length) return found;
  let at = 0;
  while (at < text.length) {
    // Every pattern that starts here, then the first of them (by list order) that holds.
    let node: TrieNode | undefined = finder.root;
    let best = -1;
    for (let i = at; node && i <= text.length; i++) {
      for (const index of node.ends) {
        if ((best < 0 || index < best) && accepted(finder, text, at, index)) best = index;
      }
      if (i === text.length) break;
      node = node.next.get(foldAscii(text.charCodeAt(i)));
    }
    if (best >= 0) {
      const to = at + finder.patterns[best]!.text.length;
      found.push({ from: at, to, entryId: finder.patterns[best]!.entry_id });
      at = to;
    } else {
      at++;
    }
  }
  return found;
}

// The Indonesian grammar checks, our own, over the word lists of the Indonesian grammar
// pack: non-standard spellings (kata baku), "di" as preposition or prefix, pleonasms,
// plurals said twice, dialogue tags, doubled words, crutch words and close repetition.

import type { RawIdGrammar } from "$shared/records";
import type { GrammarLint, LintFix, LintKind } from "./lints";

/** The pack's data as the core hands it over (already checked against its bounds). */
export type IdGrammarData = RawIdGrammar;

/** The rules' names, as the ignored-rules list keeps them. */
export const ID_RULES = {
  kataBaku: "id.kata_baku",
  kataBakuFrasa: "id.kata_baku_frasa",
  diPisah: "id.di_pisah",
  diSambung: "id.di_sambung",
  pleonasme: "id.pleonasme",
  jamakGanda: "id.jamak_ganda",
  tagDialog: "id.tag_dialog",
  kataGanda: "id.kata_ganda",
  kataPenopang: "id.kata_penopang",
  pengulangan: "id.pengulangan",
} as const;

interface Token {
  from: number;
  to: number;
  text: string;
  lower: string;
}

/** A phrase as the words it is made of, lowercase. */
type Phrase = string[];

export interface IdGrammar {
  kataBaku: Map<string, string>;
  phrases: Map<string, Array<{ words: Phrase; standard: string }>>;
  diLocations: Set<string>;
  diValid: Set<string>;
  diVerbs: Set<string>;
  pleonasms: Array<{ first: Phrase; second: Phrase }>;
  quantifiers: Set<string>;
  lexicalReduplications: Set<string>;
  dialogueTags: Set<string>;
  crutch: Phrase[];
  stopwords: Set<string>;
}

const lowerSet = (list: readonly string[]) => new Set(list.map((w) => w.toLowerCase()));
const phraseOf = (text: string): Phrase => text.toLowerCase().split(/\s+/).filter(Boolean);

/** Readies the pack's lists for checking. */
export function compileIdGrammar(data: IdGrammarData): IdGrammar {
  const phrases = new Map<string, Array<{ words: Phrase; standard: string }>>();
  for (const [phrase, standard] of Object.entries(data.kata_baku_phrases)) {
    const words = phraseOf(phrase);
    if (words.length === 0) continue;
    const list = phrases.get(words[0]) ?? [];
    list.push({ words, standard });
    phrases.set(words[0], list);
  }
  return {
    kataBaku: new Map(Object.entries(data.kata_baku).map(([k, v]) => [k.toLowerCase(), v])),
    phrases,
    diLocations: lowerSet(data.di_locations),
    diValid: lowerSet(data.di_valid_words),
    diVerbs: lowerSet(data.di_verbs),
    pleonasms: data.pleonasms.map(([a, b]) => ({ first: phraseOf(a), second: phraseOf(b) })),
    quantifiers: lowerSet(data.plural_quantifiers),
    lexicalReduplications: lowerSet(data.lexical_reduplications),
    dialogueTags: lowerSet(data.dialogue_tags),
    crutch: data.crutch_words.map(phraseOf).filter((p) => p.length > 0),
    stopwords: lowerSet(data.stopwords),
  };
}

const WORD = /[\p{L}\p{N}]+(?:['’-][\p{L}\p{N}]+)*/gu;

function tokensOf(text: string): Token[] {
  const out: Token[] = [];
  for (const m of text.matchAll(WORD)) {
    const from = m.index ?? 0;
    out.push({ from, to: from + m[0].length, text: m[0], lower: m[0].toLowerCase() });
  }
  return out;
}

/** Whether only spaces (no line break, no punctuation) lie between two tokens. */
function spaced(text: string, a: Token, b: Token): boolean {
  return /^[ \t\u00A0]+$/.test(text.slice(a.to, b.from));
}

/** Whether a sentence or paragraph ends between two tokens. */
function breaksBetween(text: string, a: Token, b: Token): boolean {
  return /[.!?…\n]/.test(text.slice(a.to, b.from));
}

/** The index after the phrase when it starts at token i (words spaced apart), else -1. */
function phraseAt(text: string, tokens: Token[], i: number, words: Phrase): number {
  for (let k = 0; k < words.length; k++) {
    const t = tokens[i + k];
    if (!t || t.lower !== words[k]) return -1;
    if (k > 0 && !spaced(text, tokens[i + k - 1], t)) return -1;
  }
  return i + words.length;
}

/** The replacement written in the letter case of what it replaces (Capitalised, UPPER). */
function inCaseOf(original: string, replacement: string): string {
  if (original.length > 1 && original === original.toUpperCase() && original !== original.toLowerCase())
    return replacement.toUpperCase();
  const first = original.charAt(0);
  if (first !== first.toLowerCase()) return replacement.charAt(0).toUpperCase() + replacement.slice(1);
  return replacement;
}

function lint(rule: string, kind: LintKind, text: string, from: number, to: number, message: string, fixes: LintFix[]): GrammarLint {
  return { from, to, rule, kind, message, text: text.slice(from, to), fixes };
}

/** Runs every check over the text; findings in text order. */
export function checkIndonesian(g: IdGrammar, text: string): GrammarLint[] {
  const tokens = tokensOf(text);
  const out: GrammarLint[] = [];
  const covered = new Set<number>(); // token indexes a phrase finding already took

  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    const next = tokens[i + 1];

    // Non-standard phrases first, so their words are not reported one by one.
    for (const p of g.phrases.get(t.lower) ?? []) {
      const end = phraseAt(text, tokens, i, p.words);
      if (end < 0) continue;
      const to = tokens[end - 1].to;
      const standard = inCaseOf(t.text, p.standard);
      out.push(lint(ID_RULES.kataBakuFrasa, "grammar", text, t.from, to, `Bentuk baku: «${standard}».`, [{ from: t.from, to, insert: standard }]));
      for (let k = i; k < end; k++) covered.add(k);
      break;
    }
    if (covered.has(i)) continue;

    const standard = g.kataBaku.get(t.lower);
    if (standard !== undefined && standard.toLowerCase() !== t.lower) {
      const fix = inCaseOf(t.text, standard);
      out.push(lint(ID_RULES.kataBaku, "grammar", text, t.from, t.to, `Bentuk baku: «${fix}».`, [{ from: t.from, to: t.to, insert: fix }]));
      continue;
    }

    // "di" before a place is a preposition, written apart: "dirumah" → "di rumah".
    if (t.lower.length > 3 && t.lower.startsWith("di") && !g.diValid.has(t.lower) && g.diLocations.has(t.lower.slice(2))) {
      const fix = `${t.text.slice(0, 2)} ${t.text.slice(2)}`;
      out.push(lint(ID_RULES.diPisah, "grammar", text, t.from, t.to, `«di» sebagai kata depan ditulis terpisah: «${fix}».`, [{ from: t.from, to: t.to, insert: fix }]));
      continue;
    }

    // "di" before a verb is a prefix, written together: "di pakai" → "dipakai".
    if (t.lower === "di" && next && spaced(text, t, next) && !g.diLocations.has(next.lower) && isDiVerb(g, next.lower)) {
      const fix = t.text + next.text;
      out.push(lint(ID_RULES.diSambung, "grammar", text, t.from, next.to, `«di» sebagai awalan ditulis serangkai: «${fix}».`, [{ from: t.from, to: next.to, insert: fix }]));
      covered.add(i + 1);
      continue;
    }

    // A word written twice in a row.
    if (next && next.lower === t.lower && spaced(text, t, next) && !/\d/.test(t.lower)) {
      out.push(lint(ID_RULES.kataGanda, "grammar", text, t.from, next.to, `Kata «${t.text}» tertulis dua kali.`, [{ from: t.to, to: next.to, insert: "" }]));
      covered.add(i + 1);
      continue;
    }

    // A plural said twice: a quantifier before a reduplicated noun ("para siswa-siswa").
    if (g.quantifiers.has(t.lower) && next && spaced(text, t, next) && !g.lexicalReduplications.has(next.lower)) {
      const dash = next.lower.indexOf("-");
      if (dash > 0 && next.lower.slice(0, dash) === next.lower.slice(dash + 1)) {
        const single = next.text.slice(0, dash);
        out.push(
          lint(ID_RULES.jamakGanda, "grammar", text, next.from, next.to, `«${t.text}» sudah menyatakan jamak: cukup «${single}».`, [
            { from: next.from, to: next.to, insert: single },
          ]),
        );
        covered.add(i + 1);
      }
    }
  }

  out.push(...pleonasms(g, text, tokens));
  out.push(...dialogueTags(g, text));
  out.push(...crutchWords(g, text, tokens));
  out.push(...repetition(g, text, tokens, covered));
  return out.sort((a, b) => a.from - b.from || b.to - a.to);
}

function isDiVerb(g: IdGrammar, word: string): boolean {
  if (g.diVerbs.has(word)) return true;
  for (const suffix of ["kan", "i", "nya"]) {
    if (word.endsWith(suffix) && g.diVerbs.has(word.slice(0, -suffix.length))) return true;
  }
  return false;
}

/** Two words of one meaning in one clause ("naik ke atas", "sangat indah sekali"): the
 * second is reported, to be removed with the space before it. */
function pleonasms(g: IdGrammar, text: string, tokens: Token[]): GrammarLint[] {
  const out: GrammarLint[] = [];
  for (let i = 0; i < tokens.length; i++) {
    for (const p of g.pleonasms) {
      const afterFirst = phraseAt(text, tokens, i, p.first);
      if (afterFirst < 0) continue;
      for (let j = afterFirst; j < Math.min(tokens.length, afterFirst + 3); j++) {
        if (breaksBetween(text, tokens[j - 1], tokens[j])) break;
        const end = phraseAt(text, tokens, j, p.second);
        if (end < 0) continue;
        const from = tokens[j].from;
        const to = tokens[end - 1].to;
        const second = text.slice(from, to);
        const first = text.slice(tokens[i].from, tokens[afterFirst - 1].to);
        out.push(
          lint(ID_RULES.pleonasme, "style", text, from, to, `Pleonasme: «${first}» dan «${second}» bermakna sama; cukup salah satu.`, [
            { from: tokens[j - 1].to, to, insert: "" },
          ]),
        );
        break;
      }
    }
  }
  return out;
}

const DIALOGUE = /([.,!?])(["”»])([ \t]+)(\p{L}+)/gu;

/** The tag after a line of dialogue: `"…," katanya` takes a comma and a small letter. */
function dialogueTags(g: IdGrammar, text: string): GrammarLint[] {
  const out: GrammarLint[] = [];
  for (const m of text.matchAll(DIALOGUE)) {
    const [, mark, quote, space, tag] = m;
    if (!g.dialogueTags.has(tag.toLowerCase())) continue;
    const at = m.index ?? 0;
    const tagFrom = at + mark.length + quote.length + space.length;
    if (mark === ".") {
      out.push(lint(ID_RULES.tagDialog, "grammar", text, at, at + 1, `Sebelum «${tag}», dialog ditutup dengan koma, bukan titik.`, [{ from: at, to: at + 1, insert: "," }]));
    }
    const lower = tag.charAt(0).toLowerCase() + tag.slice(1);
    if (lower !== tag) {
      out.push(lint(ID_RULES.tagDialog, "grammar", text, tagFrom, tagFrom + tag.length, `Tag dialog ditulis dengan huruf kecil: «${lower}».`, [{ from: tagFrom, to: tagFrom + tag.length, insert: lower }]));
    }
  }
  return out;
}

/** A crutch word used again in the same paragraph: each use after the first. */
function crutchWords(g: IdGrammar, text: string, tokens: Token[]): GrammarLint[] {
  const out: GrammarLint[] = [];
  let seen = new Set<string>();
  for (let i = 0; i < tokens.length; i++) {
    if (i > 0 && text.slice(tokens[i - 1].to, tokens[i].from).includes("\n\n")) seen = new Set();
    for (const p of g.crutch) {
      const end = phraseAt(text, tokens, i, p);
      if (end < 0) continue;
      const key = p.join(" ");
      if (seen.has(key)) {
        const to = tokens[end - 1].to;
        out.push(lint(ID_RULES.kataPenopang, "style", text, tokens[i].from, to, `«${text.slice(tokens[i].from, to)}» sudah dipakai di paragraf ini.`, []));
      }
      seen.add(key);
    }
  }
  return out;
}

/** The same word again within a few words of one sentence (stopwords and short words aside). */
function repetition(g: IdGrammar, text: string, tokens: Token[], covered: Set<number>): GrammarLint[] {
  const out: GrammarLint[] = [];
  const WINDOW = 6;
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t.lower.length < 4 || g.stopwords.has(t.lower) || /\d/.test(t.lower)) continue;
    for (let j = i + 2; j <= Math.min(tokens.length - 1, i + WINDOW); j++) {
      if (breaksBetween(text, tokens[j - 1], tokens[j])) break;
      if (tokens[j].lower !== t.lower || covered.has(j)) continue;
      out.push(lint(ID_RULES.pengulangan, "style", text, tokens[j].from, tokens[j].to, `«${tokens[j].text}» berulang dalam jarak dekat.`, []));
      covered.add(j);
      break;
    }
  }
  return out;
}

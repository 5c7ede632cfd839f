// Live word and character counts of the text in the editor. The rules are the
// core's, so the numbers the writer sees while typing are the numbers the
// binder shows after the save: CriticMarkup accepted, Markdown reduced to the
// text a reader sees, words as runs holding a letter or digit, characters as
// visible grapheme clusters.

import type { Counts } from "$shared/records";

const CRITIC = /\{\+\+([\s\S]*?)\+\+\}|\{--[\s\S]*?--\}|\{~~([\s\S]*?)~~\}|\{==([\s\S]*?)==\}|\{>>[\s\S]*?<<\}|<!--[\s\S]*?-->/g;

/** Resolves CriticMarkup as if every suggestion were accepted; drops HTML comments. */
export function acceptCritic(text: string): string {
  if (!text.includes("{") && !text.includes("<!--")) return text;
  return text.replace(CRITIC, (whole, ins?: string, sub?: string, hi?: string) => {
    if (ins !== undefined) return ins;
    if (hi !== undefined) return hi;
    if (sub !== undefined) {
      const at = sub.indexOf("~>");
      return at < 0 ? whole : sub.slice(at + 2);
    }
    return "";
  });
}

interface Fence {
  ch: string;
  len: number;
}

function fenceLine(line: string): { ch: string; len: number; info: string } | null {
  const m = /^ {0,3}(`{3,}|~{3,})(.*)$/.exec(line);
  if (!m) return null;
  return { ch: m[1][0], len: m[1].length, info: m[2].trim() };
}

function isThematicBreak(trimmed: string): boolean {
  const c = trimmed[0];
  if (c !== "*" && c !== "-" && c !== "_") return false;
  let n = 0;
  for (const ch of trimmed) {
    if (ch === c) n++;
    else if (ch !== " " && ch !== "\t") return false;
  }
  return n >= 3;
}

/** Removes block-quote and list markers (and a task box) from the line start. */
function stripContainers(line: string): string {
  let rest = line;
  for (;;) {
    const lead = /^ */.exec(rest)![0].length;
    if (lead > 3) return rest;
    const body = rest.slice(lead);
    if (body.startsWith(">")) {
      rest = body.slice(body.startsWith("> ") ? 2 : 1);
      continue;
    }
    if (isThematicBreak(body.trim())) return rest;
    const m = /^([*+-]|[0-9]{1,9}[.)])(?=$|[ \t])[ \t]?/.exec(body);
    if (!m) return rest;
    let after = body.slice(m[0].length);
    if (/^\[[ xX]\] /.test(after)) after = after.slice(4);
    rest = after;
  }
}

const PUNCT = /^[!-/:-@[-`{-~]$/;
const WS = /\s/u;
const ALNUM = /[\p{Alphabetic}\p{Nd}\p{Nl}\p{No}]/u;

function matchBracket(chars: string[], open: number, o: string, c: string): number {
  let depth = 0;
  for (let i = open; i < chars.length; i++) {
    const ch = chars[i];
    if (ch === "\\") {
      i++;
      continue;
    }
    if (ch === o) depth++;
    else if (ch === c) {
      depth--;
      if (depth === 0) return i;
    }
  }
  return -1;
}

/** A link starting at `at` ("["): the text's end and the link's end, or null. */
function linkAt(chars: string[], at: number): { textEnd: number; end: number } | null {
  const close = matchBracket(chars, at, "[", "]");
  if (close < 0) return null;
  const next = chars[close + 1];
  if (next === "[") {
    const e = matchBracket(chars, close + 1, "[", "]");
    return e < 0 ? null : { textEnd: close, end: e + 1 };
  }
  if (next === "(") {
    const e = matchBracket(chars, close + 1, "(", ")");
    return e < 0 ? null : { textEnd: close, end: e + 1 };
  }
  return null;
}

function inline(chars: string[]): string {
  let out = "";
  let i = 0;
  while (i < chars.length) {
    const ch = chars[i];
    if (ch === "\\") {
      const next = chars[i + 1];
      if (next !== undefined) out += PUNCT.test(next) ? next : ch + next;
      i += 2;
      continue;
    }
    if (ch === "`") {
      let n = 0;
      while (chars[i + n] === "`") n++;
      let j = i + n;
      let closed = -1;
      while (j < chars.length) {
        if (chars[j] === "`") {
          let m = 0;
          while (chars[j + m] === "`") m++;
          if (m === n) {
            closed = j;
            break;
          }
          j += m;
        } else j++;
      }
      if (closed < 0) {
        out += "`".repeat(n);
        i += n;
      } else {
        out += chars.slice(i + n, closed).join("");
        i = closed + n;
      }
      continue;
    }
    if (ch === "*" || ch === "_" || ch === "~") {
      let n = 0;
      while (chars[i + n] === ch) n++;
      const before = chars[i - 1];
      const after = chars[i + n];
      const blank = (c: string | undefined) => c === undefined || WS.test(c);
      const alnum = (c: string | undefined) => c !== undefined && ALNUM.test(c);
      const literal =
        (blank(before) && blank(after)) || (ch === "~" && n >= 3) || (ch === "_" && alnum(before) && alnum(after));
      if (literal) out += ch.repeat(n);
      i += n;
      continue;
    }
    if (ch === "<") {
      const next = chars[i + 1];
      if (next !== undefined && (next === "/" || /[A-Za-z]/.test(next))) {
        let j = i + 1;
        while (j < chars.length && chars[j] !== ">" && chars[j] !== "<") j++;
        if (chars[j] === ">") {
          i = j + 1;
          continue;
        }
      }
      out += ch;
      i++;
      continue;
    }
    if (ch === "!" && chars[i + 1] === "[") {
      const link = linkAt(chars, i + 1);
      if (link) {
        i = link.end;
        continue;
      }
      out += ch;
      i++;
      continue;
    }
    if (ch === "[") {
      if (chars[i + 1] === "^") {
        const close = matchBracket(chars, i, "[", "]");
        if (close >= 0) {
          i = close + 1;
          continue;
        }
        out += ch;
        i++;
        continue;
      }
      const link = linkAt(chars, i);
      if (link) {
        out += inline(chars.slice(i + 1, link.textEnd));
        i = link.end;
        continue;
      }
    }
    out += ch;
    i++;
  }
  return out;
}

/** The text a reader would see, one emitted line per "\n". */
export function plainText(text: string): string {
  const resolved = acceptCritic(text);
  const lines = resolved.split("\n");
  if (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  let out = "";
  let fence: Fence | null = null;
  let textLine = false;
  for (const raw of lines) {
    const line = raw.replace(/\r+$/, "");
    if (fence) {
      const f = fenceLine(line);
      if (f && f.ch === fence.ch && f.len >= fence.len && f.info === "") fence = null;
      else out += line + "\n";
      textLine = false;
      continue;
    }
    const opening = fenceLine(line);
    if (opening) {
      fence = { ch: opening.ch, len: opening.len };
      textLine = false;
      continue;
    }
    let rest = stripContainers(line);
    const trimmed = rest.trim();
    if (trimmed === "") {
      textLine = false;
      continue;
    }
    if (isThematicBreak(trimmed)) {
      textLine = false;
      continue;
    }
    if (trimmed.startsWith("[") && !trimmed.startsWith("[^")) {
      const def = trimmed.indexOf("]:");
      if (def > 0 && !/[[\]]/.test(trimmed.slice(1, def))) {
        textLine = false;
        continue;
      }
    }
    if (textLine && /^(=+|-+)$/.test(trimmed)) {
      textLine = false;
      continue;
    }
    const heading = /^ {0,3}#{1,6}(?:[ \t]|$)(.*)$/.exec(rest);
    if (heading) {
      let title = heading[1].trim();
      const noClose = title.replace(/#+$/, "");
      if (noClose === "" || /[ \t]$/.test(noClose)) title = noClose.trimEnd();
      rest = title;
      textLine = false;
    } else {
      textLine = true;
    }
    const lead = rest.trimStart();
    if (lead.startsWith("[^")) {
      const at = lead.indexOf("]:");
      if (at >= 0) rest = lead.slice(at + 2).trimStart();
    }
    out += inline(Array.from(rest)) + "\n";
  }
  return out;
}

const SEPARATOR = /[\p{White_Space}\u2013\u2014\u2026]/u;

function isCjk(cp: number): boolean {
  return (
    cp === 0x3005 ||
    cp === 0x3007 ||
    (cp >= 0x3040 && cp <= 0x30ff) ||
    (cp >= 0x31f0 && cp <= 0x31ff) ||
    (cp >= 0x3400 && cp <= 0x4dbf) ||
    (cp >= 0x4e00 && cp <= 0x9fff) ||
    (cp >= 0xf900 && cp <= 0xfaff) ||
    (cp >= 0xff66 && cp <= 0xff9f) ||
    (cp >= 0x20000 && cp <= 0x3134f)
  );
}

export function countWords(plain: string): number {
  let words = 0;
  let pending = false;
  for (const ch of plain) {
    if (SEPARATOR.test(ch)) {
      if (pending) words++;
      pending = false;
      continue;
    }
    const cp = ch.codePointAt(0)!;
    if (isCjk(cp)) {
      words += (pending ? 1 : 0) + 1;
      pending = false;
    } else if (ALNUM.test(ch)) {
      pending = true;
    }
  }
  return words + (pending ? 1 : 0);
}

let segmenter: Intl.Segmenter | null = null;
const INVISIBLE = /^[\p{White_Space}\uFDD0-\uFDEF]*$/u;

export function countGraphemes(plain: string): number {
  // eslint-disable-next-line no-control-regex
  if (/^[\x00-\x7f]*$/.test(plain)) {
    let n = 0;
    for (let i = 0; i < plain.length; i++) {
      const c = plain.charCodeAt(i);
      if (c !== 0x20 && (c < 0x09 || c > 0x0d)) n++;
    }
    return n;
  }
  segmenter ??= new Intl.Segmenter(undefined, { granularity: "grapheme" });
  let n = 0;
  for (const { segment } of segmenter.segment(plain)) {
    if (!INVISIBLE.test(segment)) n++;
  }
  return n;
}

export function countText(text: string): Counts {
  const plain = plainText(text);
  return { words: countWords(plain), chars: countGraphemes(plain) };
}

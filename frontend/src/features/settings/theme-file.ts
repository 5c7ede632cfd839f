// A theme file's shape: {"vorin.theme.v1": {id, base, tokens, bg}, "name": "..."}. A file is
// applied only when every part passes the patterns the start-up script checks, so what shows
// now is what the next start paints.

import { THEME_KEY, type ThemeEntry } from "$shared/theme/theme";

export const THEME_ID = /^[a-z0-9][a-z0-9-]{0,39}$/;
export const TOKEN_NAME = /^[a-z0-9-]{1,32}$/;
export const TOKEN_VALUE = /^(#[0-9a-f]{3,8}|(rgb|hsl|oklch)\([0-9.,%/ ]+\)|[0-9.]+px)$/i;
const MAX_VALUE = 64;

export type ThemeProblem = "not_json" | "no_entry" | "bad_id" | "bad_base" | "bad_token" | "bad_bg";

export type ReadTheme = { ok: true; name: string; entry: ThemeEntry } | { ok: false; problem: ThemeProblem; detail?: string };

function isValue(v: unknown): v is string {
  return typeof v === "string" && v.length <= MAX_VALUE && TOKEN_VALUE.test(v);
}

/** The theme a file's text holds, or the first thing wrong with it. */
export function readThemeFile(text: string, fileName: string): ReadTheme {
  let doc: unknown;
  try {
    doc = JSON.parse(text);
  } catch {
    return { ok: false, problem: "not_json" };
  }
  if (!doc || typeof doc !== "object" || Array.isArray(doc)) return { ok: false, problem: "no_entry" };
  const raw = (doc as Record<string, unknown>)[THEME_KEY];
  if (!raw || typeof raw !== "object" || Array.isArray(raw)) return { ok: false, problem: "no_entry" };
  const e = raw as Record<string, unknown>;
  if (typeof e.id !== "string" || !THEME_ID.test(e.id)) return { ok: false, problem: "bad_id" };
  if (e.base !== "dark" && e.base !== "light") return { ok: false, problem: "bad_base" };
  const tokens: [string, string][] = [];
  for (const pair of Array.isArray(e.tokens) ? e.tokens : e.tokens === undefined ? [] : [null]) {
    if (!Array.isArray(pair) || typeof pair[0] !== "string" || !TOKEN_NAME.test(pair[0]) || !isValue(pair[1])) {
      return { ok: false, problem: "bad_token", detail: Array.isArray(pair) && typeof pair[0] === "string" ? pair[0] : undefined };
    }
    tokens.push([pair[0], pair[1]]);
  }
  if (!isValue(e.bg)) return { ok: false, problem: "bad_bg" };
  const given = (doc as Record<string, unknown>).name;
  const name = typeof given === "string" && given.trim() ? given.trim() : fileName.replace(/\.json$/i, "");
  return { ok: true, name, entry: { id: e.id, base: e.base, tokens, bg: e.bg } };
}

// How numbers of words and characters are shown.

import { languageOf, type Locale } from "./i18n/languages";
import type { Counts } from "./records";

const formatters = new Map<string, Intl.NumberFormat>();

export function formatNumber(n: number, locale: Locale): string {
  const tag = languageOf(locale).numbers;
  let f = formatters.get(tag);
  if (!f) {
    f = new Intl.NumberFormat(tag, { maximumFractionDigits: 1 });
    formatters.set(tag, f);
  }
  return f.format(n);
}

/** Short form for tight places such as binder rows: 950, 1.2k, 48k, 1.3M. */
export function compactCount(n: number, locale: Locale): string {
  if (n < 1000) return formatNumber(n, locale);
  if (n < 10_000) return formatNumber(Math.floor(n / 100) / 10, locale) + "k";
  if (n < 1_000_000) return formatNumber(Math.floor(n / 1000), locale) + "k";
  return formatNumber(Math.floor(n / 100_000) / 10, locale) + "M";
}

/** Share of a target reached, 0 to 100, whole percent; null without a target. */
export function progressPercent(done: number, target: number | null | undefined): number | null {
  if (!target || target <= 0) return null;
  return Math.min(100, Math.floor((done * 100) / target));
}

export function sumCounts(list: readonly Counts[]): Counts {
  let words = 0;
  let chars = 0;
  for (const c of list) {
    words += c.words;
    chars += c.chars;
  }
  return { words, chars };
}

// A moment (an RFC 3339 time from the core) as every view writes it, in the interface
// language's date form: "19 Dec 2026, 04:15". A text that is no time stays as it is.

import { dateLocale } from "./i18n/locale.svelte";

export function momentText(at: string, locale: string = dateLocale()): string {
  const d = new Date(at);
  if (Number.isNaN(d.getTime())) return at;
  return d.toLocaleString(locale, { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" });
}

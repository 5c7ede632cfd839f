// The languages of the interface. English comes first: it is the fallback for any text or
// language that is missing. A new language is a file beside this one and a line here.

import type { Language } from "./language";
import { en } from "./en";
import { id } from "./id";

export const LANGUAGES: readonly Language[] = [
  en,
  id,
];

/** The code of a language in `LANGUAGES`. */
export type Locale = string;

export function languageOf(locale: Locale): Language {
  return LANGUAGES.find((l) => l.code === locale) ?? en;
}

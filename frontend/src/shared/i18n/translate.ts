// Texts in the writer's language: placeholders filled, counts in the right plural form.

import { formatNumber } from "../format";
import type { MessageKey, PluralForms } from "./language";
import { LANGUAGES, languageOf, type Locale } from "./languages";

/** Values for placeholders. Numbers are written in the language's number format; strings
 * go in as they are. A text with plural forms is chosen by the number given as `count`. */
export type Params = Record<string, string | number>;

const pluralRules = new Map<string, Intl.PluralRules>();

function rulesFor(code: string): Intl.PluralRules {
  let rules = pluralRules.get(code);
  if (!rules) {
    rules = new Intl.PluralRules(code);
    pluralRules.set(code, rules);
  }
  return rules;
}

/** The plural categories a language's texts must give (always including "other"). */
export function pluralCategories(code: string): Intl.LDMLPluralRule[] {
  return rulesFor(code).resolvedOptions().pluralCategories;
}

function pluralForm(code: string, forms: PluralForms, count: unknown): string {
  if (typeof count !== "number") return forms.other;
  return forms[rulesFor(code).select(count)] ?? forms.other;
}

export function translate(locale: Locale, key: MessageKey, params?: Params): string {
  const language = languageOf(locale);
  const message = language.messages[key] ?? LANGUAGES[0].messages[key];
  if (message === undefined) return key;
  const text = typeof message === "string" ? message : pluralForm(language.code, message, params?.count);
  if (!params) return text;
  return text.replace(/\{(\w+)\}/g, (whole, name: string) => {
    if (!(name in params)) return whole;
    const value = params[name];
    return typeof value === "number" ? formatNumber(value, language.code) : value;
  });
}

/** The placeholders a text names, sorted. */
export function placeholders(text: string): string[] {
  return [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();
}

/** The first of the system's languages the interface speaks; English otherwise. */
export function pickLocale(languages: readonly string[]): Locale {
  for (const tag of languages) {
    const base = tag.toLowerCase().split(/[-_]/)[0];
    const found = LANGUAGES.find((l) => l.subtags.includes(base));
    if (found) return found.code;
  }
  return LANGUAGES[0].code;
}

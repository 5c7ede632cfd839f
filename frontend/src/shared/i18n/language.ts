// What a language of the interface gives: its texts, key for key as in English, and the
// locales its numbers and dates are written in.

import type { english } from "./en";

/** Forms of a text that holds a count, one per plural category of the language
 * (`Intl.PluralRules`); `other` is always there. */
export type PluralForms = { readonly other: string } & { readonly [C in Intl.LDMLPluralRule]?: string };

export type MessageKey = keyof typeof english;

/** Every text, of the same kind as in English: plain, or plural forms chosen by `{count}`. */
export type Catalogue = {
  readonly [K in MessageKey]: (typeof english)[K] extends string ? string : PluralForms;
};

export interface Language {
  /** BCP 47 language code; also the one the plural rules are taken for. */
  readonly code: string;
  /** Primary language subtags (lower case) of the system's languages that pick this one. */
  readonly subtags: readonly string[];
  /** Locale numbers are written in. */
  readonly numbers: string;
  /** Locale dates are written in. */
  readonly dates: string;
  readonly messages: Catalogue;
}

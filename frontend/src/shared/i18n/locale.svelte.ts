// The interface language, reactive for the components.

import type { MessageKey } from "./language";
import { languageOf, type Locale } from "./languages";
import { pickLocale, translate, type Params } from "./translate";
import { labelIn, type LabelGroup } from "./labels";

const state = $state<{ locale: Locale }>({
  locale: pickLocale(typeof navigator === "undefined" ? [] : (navigator.languages ?? [navigator.language])),
});

// The page says which language it is in from the start (screen readers, hyphenation, fonts).
if (typeof document !== "undefined") document.documentElement.lang = state.locale;

export function locale(): Locale {
  return state.locale;
}

/** The locale dates are written in for the interface language. */
export function dateLocale(): string {
  return languageOf(state.locale).dates;
}

export function setLocale(l: Locale): void {
  state.locale = l;
  document.documentElement.lang = l;
}

export function t(key: MessageKey, params?: Params): string {
  return translate(state.locale, key, params);
}

/** The name the writer reads for an id of a group, in the interface language. */
export function label(group: LabelGroup, id: string, given?: string | null): string {
  return labelIn(state.locale, group, id, given);
}

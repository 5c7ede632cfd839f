// The interface language, reactive for the components.

import { pickLocale, translate, type Locale, type MessageKey, type Params } from "./i18n";

const state = $state<{ locale: Locale }>({
  locale: typeof navigator === "undefined" ? "en" : pickLocale(navigator.languages ?? [navigator.language]),
});

export function locale(): Locale {
  return state.locale;
}

export function setLocale(l: Locale): void {
  state.locale = l;
  document.documentElement.lang = l;
}

export function t(key: MessageKey, params?: Params): string {
  return translate(state.locale, key, params);
}

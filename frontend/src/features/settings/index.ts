// Settings: the settings sheet and its parts, and the language packs (thesauri, grammar
// engines, the personal dictionary and the ignored grammar rules). Other features reach it
// through what is named here, never through its files.

export { default as SettingsSheet } from "./SettingsSheet.svelte";
export { settingsSheet } from "./settings.svelte";
export { default as LanguagePacks } from "./LanguagePacks.svelte";
export { packs } from "./packs.svelte";
export { packCommands } from "./pack-commands";
export { isLangId, packLang } from "./pack-words";
export type { PackId, PacksStatus, ThesaurusResult, ThesaurusSense } from "./pack-records";

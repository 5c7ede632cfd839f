// The settings sheet and its parts.
// Other features reach it through what is named here, never through its files.

export { default as SettingsSheet } from "./SettingsSheet.svelte";
export { settingsSheet } from "./settings.svelte";

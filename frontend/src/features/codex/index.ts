// The codex: its views, its entries and the names the editor marks in the text.
// Other features reach it through what is named here, never through its files.

export { default as Codex } from "./Codex.svelte";
export { default as CodexEntrySheet } from "./CodexEntrySheet.svelte";
export { codex } from "./codex-entries.svelte";
export { mentionHighlights } from "./mention-highlight";
export { mentions } from "./mentions.svelte";

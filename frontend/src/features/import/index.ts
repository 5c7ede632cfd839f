// Import: the import sheet.
// Other features reach it through what is named here, never through its files.

export { default as ImportSheet } from "./ImportSheet.svelte";

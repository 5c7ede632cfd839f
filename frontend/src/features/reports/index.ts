// Bug reports: the sheet that sends one, and its state.
// Other features reach it through what is named here, never through its files.

export { default as ReportSheet } from "./ReportSheet.svelte";
export { reportSheet } from "./reports.svelte";

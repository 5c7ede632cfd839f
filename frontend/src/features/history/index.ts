// History: its views, its state and the following of new versions.
// Other features reach it through what is named here, never through its files.

export { default as CompareView } from "./CompareView.svelte";
export { default as History } from "./History.svelte";
export { followCommits, history, showHistory } from "./history.svelte";

// The research folder: its view and its state.
// Other features reach it through what is named here, never through its files.

export { default as Research } from "./Research.svelte";
export { research } from "./research.svelte";

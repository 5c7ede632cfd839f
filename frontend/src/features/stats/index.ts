// Statistics: their view and their state.
// Other features reach it through what is named here, never through its files.

export { default as Stats } from "./Stats.svelte";
export { stats } from "./stats.svelte";

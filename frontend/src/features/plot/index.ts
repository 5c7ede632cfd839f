// Plot: the plan and plot views and which of them shows.
// Other features reach it through what is named here, never through its files.

export { default as Plan } from "./Plan.svelte";
export { default as Plot } from "./Plot.svelte";
export { plotViews } from "./plot.svelte";

// The timeline: its view.
// Other features reach it through what is named here, never through its files.

export { default as Timeline } from "./Timeline.svelte";
export { timelineHooks } from "./timeline.svelte";

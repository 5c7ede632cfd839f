// The research folder: its view and its state.
// Other features reach it through what is named here, never through its files.

export { default as Research } from "./Research.svelte";
export { default as ResearchViewer } from "./ResearchViewer.svelte";
export { research, researchHooks } from "./research.svelte";

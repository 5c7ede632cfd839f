// The desk: the page's root view, the coordinator of the features and the pane layout.
// Other features reach it through what is named here, never through its files.

export { default as App } from "./App.svelte";
export { desk } from "./desk";
export { layout } from "./layout.svelte";

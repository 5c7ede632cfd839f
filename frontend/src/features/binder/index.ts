// The binder: its tree view and its state (selection, expanded folders, node operations).
// Other features reach it through what is named here, never through its files.

export { default as Binder } from "./Binder.svelte";
export { binder, binderHooks } from "./binder.svelte";

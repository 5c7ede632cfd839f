// Families: the family view.
// Other features reach it through what is named here, never through its files.

export { default as Family } from "./Family.svelte";

// Collections: their view and their state.
// Other features reach it through what is named here, never through its files.

export { default as Collections } from "./Collections.svelte";
export { collections } from "./collections.svelte";

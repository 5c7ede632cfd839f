// Search and replace: its view and its state.
// Other features reach it through what is named here, never through its files.

export { default as Search } from "./Search.svelte";
export { search, showSearch } from "./search.svelte";

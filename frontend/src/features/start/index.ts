// The start screen and its state.
// Other features reach it through what is named here, never through its files.

export { default as StartScreen } from "./StartScreen.svelte";
export { start } from "./start.svelte";

// The window: the title bar and the close protocol.
// Other features reach it through what is named here, never through its files.

export { default as TitleBar } from "./TitleBar.svelte";
export { WindowLife } from "./window";

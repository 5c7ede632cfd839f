// Pin boards: the board view and the open board's state.
// Other features reach it through what is named here, never through its files.

export { default as PinBoardView } from "./PinBoardView.svelte";
export { boards } from "./boards.svelte";

// Revision rounds: their views, their state and their marks in the editor.
// Other features reach it through what is named here, never through its files.

export { default as RevisionCompareSheet } from "./RevisionCompareSheet.svelte";
export { default as Rounds } from "./Rounds.svelte";
export { editorRevisionMarks } from "./editor-marks.svelte";
export { revisions } from "./revisions.svelte";

// Sync conflicts: the dialog of a copy arriving while writing, the conflict list, and their state.
// Other features reach it through what is named here, never through its files.

export { default as ConflictDialog } from "./ConflictDialog.svelte";
export { default as ConflictsSheet } from "./ConflictsSheet.svelte";
export { conflictCenter, conflictHooks, conflicts } from "./conflicts.svelte";

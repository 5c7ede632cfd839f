// The open project as every feature reads it, and lookups in its binder tree.
// Other features reach it through what is named here, never through its files.

export { project } from "./project.svelte";
export { ancestorIds, isWithin, locate } from "./tree";

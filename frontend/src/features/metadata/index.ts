// Metadata: the inspector's panel and its queue of edits.
// Other features reach it through what is named here, never through its files.

export { default as MetadataPanel } from "./MetadataPanel.svelte";
export { inspector } from "./metadata-edits";

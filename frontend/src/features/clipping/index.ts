// Web clipping: the sheet that clips a web page, or pasted text, into the research folder.
// Other features reach it through what is named here, never through its files.

export { default as ClipSheet } from "./ClipSheet.svelte";
export { savedSentence, type WebClipSaved } from "./clip-job";

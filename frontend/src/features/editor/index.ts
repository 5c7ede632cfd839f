// The editor: the text view, the status line, and the open document's session.
// Other features reach it through what is named here, never through its files.

export { default as SmartEditor } from "./SmartEditor.svelte";
export { default as StatusLine } from "./StatusLine.svelte";
export { type EditorSession } from "./editor-session.svelte";
export { editor } from "./editor.svelte";

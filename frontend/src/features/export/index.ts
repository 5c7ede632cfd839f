// Export: the compile sheet and its state.
// Other features reach it through what is named here, never through its files.

export { default as CompileSheet } from "./CompileSheet.svelte";
export { compileSheet } from "./compile.svelte";

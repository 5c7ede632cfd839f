// The built-in guide: the help page that opens it, with the keys and the way to report a problem.
// Other features reach it through what is named here, never through its files.

export { default as HelpPage } from "./HelpPage.svelte";
export { helpPage, guideLangFor, type GuideLang } from "./help.svelte";

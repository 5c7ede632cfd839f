// The assistant: its settings (providers, keys, endpoints, consents, the setup text for AI
// clients), its panel beside the text (writing tasks and their answers), the story memory
// sheet, its marks in the editor, their review, taking its notes out of scenes and
// committing its changes. Other features reach it through what is named here, never through
// its files.

export { default as AiReview } from "./AiReview.svelte";
export { default as AiSettings } from "./AiSettings.svelte";
export { default as AiPanel } from "./AiPanel.svelte";
export { default as MemorySheet } from "./MemorySheet.svelte";
export { aiPanel } from "./ai-panel-desk";
export { memorySheet } from "./memory-sheet.svelte";
export { aiSettings } from "./ai-settings.svelte";
export { aiModels } from "./ai-models.svelte";
export { aiMarks } from "./ai-marks-view";
export { assistant, type ReviewedText } from "./assistant.svelte";

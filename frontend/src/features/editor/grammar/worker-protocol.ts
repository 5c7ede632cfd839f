// The messages between the page and the grammar worker.

import type { GrammarLint } from "./lints";

export type GrammarLang = "en" | "id";

export type ToWorker =
  /** The English engine's module, as the core sends it (standard Base64). */
  | { type: "engine-en"; wasmBase64: string }
  /** The Indonesian pack's data, as the core sends it (JSON text). */
  | { type: "engine-id"; json: string }
  | { type: "lists"; words: string[]; ignored: string[] }
  | { type: "lint"; id: number; lang: GrammarLang; text: string };

export type FromWorker =
  | { type: "ready"; lang: GrammarLang }
  | { type: "failed"; lang: GrammarLang; message: string }
  /** Findings of request `id`; `checked` is false when no engine of the language is there. */
  | { type: "lints"; id: number; checked: boolean; lints: GrammarLint[] };

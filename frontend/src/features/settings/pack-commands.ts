// The pack commands of the core, as this feature and the editor's tools call them.

import { call } from "$shared/backend";
import type { PackId } from "./pack-records";

export const packCommands = {
  status: () => call("packs_status"),
  download: (id: PackId) => call("pack_download", { id }),
  cancel: (id: PackId) => call("pack_cancel", { id }),
  remove: (id: PackId) => call("pack_remove", { id }),
  /** Without `signaturePath` the core reads the ".sig" beside the archive. */
  import: (id: PackId, path: string, signaturePath?: string) =>
    call("pack_import", signaturePath === undefined ? { id, path } : { id, path, signaturePath }),
  dictAdd: (word: string) => call("pack_dict_add", { word }),
  dictRemove: (word: string) => call("pack_dict_remove", { word }),
  ruleIgnore: (rule: string) => call("pack_rule_ignore", { rule }),
  ruleRestore: (rule: string) => call("pack_rule_restore", { rule }),
  wasmBytes: () => call("pack_wasm_bytes", { id: "en-grammar" }),
  grammarJson: () => call("pack_grammar_json", { id: "id-grammar" }),
  thesaurus: (word: string, lang: "en" | "id") => call("thesaurus_lookup", { word, lang }),
};

// The pack commands of the core, as this feature and the editor's tools call them.

import { invoke } from "$shared/backend";
import type { PackId, PacksStatus, ThesaurusResult } from "./pack-records";

export const packCommands = {
  status: () => invoke<PacksStatus>("packs_status", {}),
  download: (id: PackId) => invoke<PacksStatus>("pack_download", { id }),
  cancel: (id: PackId) => invoke<PacksStatus>("pack_cancel", { id }),
  remove: (id: PackId) => invoke<PacksStatus>("pack_remove", { id }),
  import: (id: PackId, path: string, signaturePath?: string) =>
    invoke<PacksStatus>("pack_import", signaturePath === undefined ? { id, path } : { id, path, signaturePath }),
  dictAdd: (word: string) => invoke<PacksStatus>("pack_dict_add", { word }),
  dictRemove: (word: string) => invoke<PacksStatus>("pack_dict_remove", { word }),
  ruleIgnore: (rule: string) => invoke<PacksStatus>("pack_rule_ignore", { rule }),
  ruleRestore: (rule: string) => invoke<PacksStatus>("pack_rule_restore", { rule }),
  wasmBytes: () => invoke<string>("pack_wasm_bytes", { id: "en-grammar" }),
  grammarJson: () => invoke<string>("pack_grammar_json", { id: "id-grammar" }),
  thesaurus: (word: string, lang: "en" | "id") => invoke<ThesaurusResult>("thesaurus_lookup", { word, lang }),
};

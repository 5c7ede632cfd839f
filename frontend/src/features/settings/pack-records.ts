// The language packs' records as the pack commands answer them.

export type PackId = "en-thesaurus" | "en-grammar" | "id-thesaurus" | "id-grammar";
export const PACK_IDS: readonly PackId[] = ["en-thesaurus", "en-grammar", "id-thesaurus", "id-grammar"];

export type PackState = "not_installed" | "downloading" | "installed" | "failed";
export type PackFailure = "offline" | "server" | "bad_manifest" | "bad_signature" | "download" | "invalid_pack" | "io";

export interface PackProgress {
  downloaded: number;
  total: number | null;
}

export interface PackInfo {
  id: PackId;
  state: PackState;
  version: string | null;
  available_version: string | null;
  installed_bytes: number | null;
  download_bytes: number | null;
  progress: PackProgress | null;
  failure: PackFailure | null;
}

export interface PacksStatus {
  packs: PackInfo[];
  custom_words: string[];
  ignored_rules: string[];
}

export interface ThesaurusSense {
  pos: string;
  gloss: string;
  synonyms: string[];
  antonyms: string[];
  related: string[];
  register: string | null;
  nuance: string | null;
}

export interface ThesaurusResult {
  query: string;
  lemma: string | null;
  installed: boolean;
  lang: string | null;
  senses: ThesaurusSense[];
}

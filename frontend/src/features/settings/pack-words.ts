// How the language packs' states, sizes and failures read to a writer.

import type { MessageKey } from "$shared/i18n/language";
import type { PackFailure, PackId, PackInfo } from "./pack-records";

/** Whether a project's language tag is Indonesian: "id" in any case, or "id-" and a region. */
export function isLangId(tag: string): boolean {
  const lower = tag.replace(/[A-Z]/g, (c) => c.toLowerCase());
  return lower === "id" || lower.startsWith("id-");
}

/** The thesaurus and grammar language of a project's language tag: exactly "en" or "id". */
export function packLang(tag: string | null | undefined): "en" | "id" {
  return tag && isLangId(tag) ? "id" : "en";
}

export const PACK_NAME_KEYS: Record<PackId, MessageKey> = {
  "en-thesaurus": "packs.name.enThesaurus",
  "en-grammar": "packs.name.enGrammar",
  "id-thesaurus": "packs.name.idThesaurus",
  "id-grammar": "packs.name.idGrammar",
};

export const FAILURE_KEYS: Record<PackFailure, MessageKey> = {
  offline: "packs.failure.offline",
  server: "packs.failure.server",
  bad_manifest: "packs.failure.badManifest",
  bad_signature: "packs.failure.badSignature",
  download: "packs.failure.download",
  invalid_pack: "packs.failure.invalidPack",
  io: "packs.failure.io",
};

/** A size in bytes as a writer reads it: "812 KB", "16.2 MB". */
export function formatSize(bytes: number, locale: string): string {
  const units = ["B", "KB", "MB", "GB"];
  let value = bytes;
  let unit = 0;
  while (value >= 1000 && unit < units.length - 1) {
    value /= 1000;
    unit++;
  }
  const digits = unit === 0 || value >= 100 ? 0 : 1;
  return `${new Intl.NumberFormat(locale, { maximumFractionDigits: digits, minimumFractionDigits: 0 }).format(value)} ${units[unit]}`;
}

/** The size to show for a pack: the installed archive's, else the one on offer. */
export function packSize(info: PackInfo): number | null {
  return info.installed_bytes ?? info.download_bytes ?? info.progress?.total ?? null;
}

/** The import's refusals (the core's fixed messages) in plain words. */
const IMPORT_FAILURES: Array<[string, MessageKey]> = [
  ["pack download is in progress", "packs.importFailure.downloading"],
  ["pack file exceeds size limit", "packs.importFailure.tooBig"],
  ["missing signature file (.sig) beside the pack", "packs.importFailure.noSignature"],
  ["signature file is not valid UTF-8", "packs.importFailure.badSignatureFile"],
  ["pack signature could not be verified", "packs.importFailure.badSignature"],
  ["pack archive is damaged or incompatible", "packs.importFailure.damaged"],
  ["could not save verified pack", "packs.importFailure.notSaved"],
];

/** The plain-words key of a failed import or removal, or null for a message of its own. */
export function importFailureKey(message: string): MessageKey | null {
  const found = IMPORT_FAILURES.find(([text]) => message.includes(text));
  return found ? found[1] : null;
}

/** Whether an import failed only for want of the signature beside the archive: then the
 * writer may pick the signature file. */
export function wantsSignatureFile(message: string): boolean {
  return message.includes("missing signature file (.sig) beside the pack");
}

/** The signature path to send with an import: none when it is the ".sig" beside the archive. */
export function signaturePathFor(archive: string, signature: string | null): string | undefined {
  if (signature === null || signature === `${archive}.sig`) return undefined;
  return signature;
}

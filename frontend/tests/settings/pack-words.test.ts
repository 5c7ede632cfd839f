import { describe, expect, it } from "vitest";
import { formatSize, importFailureKey, isLangId, packLang, packSize, signaturePathFor, wantsSignatureFile } from "$features/settings/pack-words";
import { grammarPacksOf } from "$features/editor/writing-tools.svelte";
import type { PackInfo, PacksStatus } from "$features/settings/pack-records";

describe("the project's language", () => {
  it.each([
    ["id", true, "id"],
    ["ID", true, "id"],
    ["id-ID", true, "id"],
    ["ID-id", true, "id"],
    ["idn", false, "en"],
    ["in", false, "en"],
    ["", false, "en"],
    ["en-GB", false, "en"],
  ])("%j: Indonesian %s, packs in %s", (tag, indonesian, lang) => {
    expect(isLangId(tag)).toBe(indonesian);
    expect(packLang(tag)).toBe(lang);
  });
  it("is English without a project", () => expect(packLang(undefined)).toBe("en"));
});

describe("sizes", () => {
  it.each([
    [812, "812 B"],
    [4_947_723, "4.9 MB"],
    [16_164_077, "16.2 MB"],
    [150_000, "150 KB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(formatSize(bytes, "en")).toBe(text);
  });
  const info = (p: Partial<PackInfo>): PackInfo => ({ id: "en-thesaurus", state: "not_installed", version: null, available_version: null, installed_bytes: null, download_bytes: null, progress: null, failure: null, ...p });
  it("shows the installed archive's size before the one on offer", () => {
    expect(packSize(info({ installed_bytes: 10, download_bytes: 20 }))).toBe(10);
    expect(packSize(info({ download_bytes: 20 }))).toBe(20);
    expect(packSize(info({ progress: { downloaded: 1, total: 30 } }))).toBe(30);
    expect(packSize(info({}))).toBeNull();
  });
});

describe("an import", () => {
  it.each([
    ["invalid request: pack signature could not be verified", "packs.importFailure.badSignature"],
    ["invalid request: missing signature file (.sig) beside the pack", "packs.importFailure.noSignature"],
    ["invalid request: pack file exceeds size limit", "packs.importFailure.tooBig"],
    ["invalid request: pack download is in progress", "packs.importFailure.downloading"],
    ["io: /tmp/x.zip: no such file", null],
  ])("%s reads %s", (message, key) => {
    expect(importFailureKey(message)).toBe(key);
  });
  it("asks for the signature file only when the one beside the archive is missing", () => {
    expect(wantsSignatureFile("invalid request: missing signature file (.sig) beside the pack")).toBe(true);
    expect(wantsSignatureFile("invalid request: pack signature could not be verified")).toBe(false);
  });
  it("sends a signature path only for another file than the .sig beside the archive", () => {
    expect(signaturePathFor("/p/en-grammar_3.2.0.zip", "/p/en-grammar_3.2.0.zip.sig")).toBeUndefined();
    expect(signaturePathFor("/p/en-grammar_3.2.0.zip", null)).toBeUndefined();
    expect(signaturePathFor("/p/en-grammar_3.2.0.zip", "/q/sig.minisig")).toBe("/q/sig.minisig");
  });
});

describe("what the grammar checks follow of the status", () => {
  const status: PacksStatus = {
    packs: [
      { id: "en-thesaurus", state: "installed", version: "2025.1", available_version: null, installed_bytes: 5, download_bytes: null, progress: null, failure: null },
      { id: "en-grammar", state: "installed", version: "3.2.0", available_version: null, installed_bytes: 100, download_bytes: null, progress: null, failure: "offline" },
      { id: "id-thesaurus", state: "not_installed", version: null, available_version: null, installed_bytes: null, download_bytes: null, progress: null, failure: null },
      { id: "id-grammar", state: "downloading", version: null, available_version: "1.0.0", installed_bytes: null, download_bytes: 9, progress: { downloaded: 1, total: 9 }, failure: null },
    ],
    custom_words: ["Vorlanth"],
    ignored_rules: ["id.pleonasme"],
  };
  it("keys each installed grammar pack by version and size, and carries the lists", () => {
    expect(grammarPacksOf(status)).toEqual({ en: "3.2.0:100", id: null, words: ["Vorlanth"], ignored: ["id.pleonasme"] });
    expect(grammarPacksOf(null)).toEqual({ en: null, id: null, words: [], ignored: [] });
  });
});

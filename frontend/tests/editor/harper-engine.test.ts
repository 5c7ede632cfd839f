import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { kindOfEngineLint, startEnglishEngine, type EnglishEngine } from "$features/editor/grammar/harper-engine";

// The English engine as the en-grammar pack carries it: the module's bytes, compiled here,
// with nothing fetched from anywhere.
const wasm = readFileSync(fileURLToPath(new URL("../../node_modules/harper.js/dist/harper_wasm_bg.wasm", import.meta.url)));

let engine: EnglishEngine;
const fetches: string[] = [];
const fetchBefore = globalThis.fetch;
const noNetwork = ((input: unknown) => {
  fetches.push(String(input));
  return Promise.reject(new Error("no network in this test"));
}) as typeof fetch;

beforeAll(async () => {
  globalThis.fetch = noNetwork;
  engine = await startEnglishEngine(new Uint8Array(wasm));
}, 60_000);
afterAll(() => {
  globalThis.fetch = fetchBefore;
});

describe("the English engine started from the pack's bytes", () => {
  it("fetches nothing and leaves fetch as it found it", () => {
    expect(fetches).toEqual([]);
    expect(globalThis.fetch).toBe(noNetwork);
  });

  it("reports a misspelled word as spelling, with fixes over the word", async () => {
    const text = "She walked into the gardn at dawn.";
    const lints = await engine.lint(text);
    const spelling = lints.find((l) => l.kind === "spelling");
    expect(spelling).toBeDefined();
    expect(spelling!.text).toBe("gardn");
    expect(text.slice(spelling!.from, spelling!.to)).toBe("gardn");
    expect(spelling!.fixes.map((f) => f.insert)).toContain("garden");
    expect(spelling!.rule).not.toBe("");
  });

  it("places findings after characters outside the BMP in UTF-16 offsets", async () => {
    const text = "🌙🌙 The gardn was quiet.";
    const spelling = (await engine.lint(text)).find((l) => l.kind === "spelling");
    expect(spelling && text.slice(spelling.from, spelling.to)).toBe("gardn");
  });

  it("reports grammar apart from spelling", async () => {
    const lints = await engine.lint("This is is a test of the the engine.");
    expect(lints.some((l) => l.kind !== "spelling" && l.text.toLowerCase().includes("is is"))).toBe(true);
  });

  it("accepts the writer's words once given", async () => {
    await engine.setWords(["Vorlanth"]);
    const lints = await engine.lint("Vorlanth rode north.");
    expect(lints.filter((l) => l.kind === "spelling").map((l) => l.text)).not.toContain("Vorlanth");
    await engine.setWords([]);
    const again = await engine.lint("Vorlanth rode north.");
    expect(again.filter((l) => l.kind === "spelling").map((l) => l.text)).toContain("Vorlanth");
  });
});

describe("the engine's categories", () => {
  it.each([
    ["Spelling", "spelling"],
    ["Typo", "spelling"],
    ["Style", "style"],
    ["Repetition", "style"],
    ["Agreement", "grammar"],
    ["Punctuation", "grammar"],
  ])("%s reads as %s", (engineKind, kind) => {
    expect(kindOfEngineLint(engineKind)).toBe(kind);
  });
});

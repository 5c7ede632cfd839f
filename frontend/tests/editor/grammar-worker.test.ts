import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it, vi } from "vitest";
import { GrammarClient, type WorkerLike } from "$features/editor/grammar/grammar-client";
import type { EnglishEngine } from "$features/editor/grammar/harper-engine";
import type { GrammarLint } from "$features/editor/grammar/lints";
import { GrammarWorkerCore, base64Bytes } from "$features/editor/grammar/worker-core";
import type { FromWorker, ToWorker } from "$features/editor/grammar/worker-protocol";

const idJson = readFileSync(fileURLToPath(new URL("../../../scripts/data/id_grammar.json", import.meta.url)), "utf8");

function lintOf(text: string, word: string, rule: string, kind: GrammarLint["kind"]): GrammarLint {
  const from = text.indexOf(word);
  return { from, to: from + word.length, rule, kind, message: "", text: word, fixes: [] };
}

/** An English engine that flags given words, and records the words it was told. */
function fakeEnglish(flag: Array<[string, string, GrammarLint["kind"]]>) {
  const told: string[][] = [];
  const engine: EnglishEngine = {
    lint: async (text) => flag.filter(([w]) => text.includes(w)).map(([w, rule, kind]) => lintOf(text, w, rule, kind)),
    setWords: async (words) => void told.push([...words]),
  };
  return { engine, told };
}

function core(english: EnglishEngine | Error) {
  const posted: FromWorker[] = [];
  const started: Uint8Array[] = [];
  const c = new GrammarWorkerCore({
    startEnglish: async (wasm) => {
      started.push(wasm);
      if (english instanceof Error) throw english;
      return english;
    },
    post: (m) => posted.push(m),
  });
  return { c, posted, started };
}

const ENGLISH_FLAGS: Array<[string, string, GrammarLint["kind"]]> = [
  ["gardn", "SpellCheck", "spelling"],
  ["Gardn", "SpellCheck", "spelling"],
  ["is is", "RepeatedWords", "grammar"],
];

describe("the grammar worker's logic", () => {
  it("starts the English engine from the Base64 the core sends", async () => {
    const { engine } = fakeEnglish([]);
    const { c, posted, started } = core(engine);
    await c.handle({ type: "engine-en", wasmBase64: btoa("\0asm\x01\0\0\0") });
    expect([...started[0]]).toEqual([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
    expect(posted).toEqual([{ type: "ready", lang: "en" }]);
  });

  it("answers unchecked when no engine of the language is there", async () => {
    const { c, posted } = core(new Error("unused"));
    await c.handle({ type: "lint", id: 1, lang: "en", text: "gardn" });
    await c.handle({ type: "lint", id: 2, lang: "id", text: "dirumah" });
    expect(posted).toEqual([
      { type: "lints", id: 1, checked: false, lints: [] },
      { type: "lints", id: 2, checked: false, lints: [] },
    ]);
  });

  it("reports an engine that does not start, and then checks nothing", async () => {
    const { c, posted } = core(new Error("bad module"));
    await c.handle({ type: "engine-en", wasmBase64: "" });
    await c.handle({ type: "lint", id: 1, lang: "en", text: "gardn" });
    expect(posted).toEqual([
      { type: "failed", lang: "en", message: "bad module" },
      { type: "lints", id: 1, checked: false, lints: [] },
    ]);
  });

  it("leaves out the dictionary's words (any case) and the ignored rules", async () => {
    const { engine, told } = fakeEnglish(ENGLISH_FLAGS);
    const { c, posted } = core(engine);
    await c.handle({ type: "engine-en", wasmBase64: "" });
    const text = "The gardn is is green.";
    await c.handle({ type: "lint", id: 1, lang: "en", text });
    await c.handle({ type: "lists", words: ["GARDN"], ignored: [] });
    await c.handle({ type: "lint", id: 2, lang: "en", text });
    await c.handle({ type: "lists", words: [], ignored: ["RepeatedWords"] });
    await c.handle({ type: "lint", id: 3, lang: "en", text });
    const rules = posted.filter((m) => m.type === "lints").map((m) => (m.type === "lints" ? m.lints.map((l) => l.rule) : []));
    expect(rules).toEqual([["SpellCheck", "RepeatedWords"], ["RepeatedWords"], ["SpellCheck"]]);
    expect(told).toEqual([[], ["GARDN"], []]);
  });

  it("answers a request overtaken by a newer one of its language without checking it", async () => {
    const { engine } = fakeEnglish(ENGLISH_FLAGS);
    const lint = vi.spyOn(engine, "lint");
    const { c, posted } = core(engine);
    await c.handle({ type: "engine-en", wasmBase64: "" });
    const older: ToWorker = { type: "lint", id: 5, lang: "en", text: "gardn" };
    const newer: ToWorker = { type: "lint", id: 6, lang: "en", text: "gardn" };
    c.note(older);
    c.note(newer);
    await c.handle(older);
    await c.handle(newer);
    expect(lint).toHaveBeenCalledTimes(1);
    expect(posted.slice(1)).toEqual([
      { type: "lints", id: 5, checked: true, lints: [] },
      { type: "lints", id: 6, checked: true, lints: [lintOf("gardn", "gardn", "SpellCheck", "spelling")] },
    ]);
  });

  it("checks Indonesian with the pack's data and its ignored rules", async () => {
    const { c, posted } = core(new Error("unused"));
    await c.handle({ type: "engine-id", json: idJson });
    await c.handle({ type: "lint", id: 1, lang: "id", text: "Dia tinggal dirumah." });
    await c.handle({ type: "lists", words: [], ignored: ["id.di_pisah"] });
    await c.handle({ type: "lint", id: 2, lang: "id", text: "Dia tinggal dirumah." });
    expect(posted[0]).toEqual({ type: "ready", lang: "id" });
    expect(posted[1]).toMatchObject({ type: "lints", id: 1, checked: true, lints: [{ rule: "id.di_pisah", text: "dirumah" }] });
    expect(posted[2]).toEqual({ type: "lints", id: 2, checked: true, lints: [] });
  });

  it("refuses Indonesian data that is not JSON", async () => {
    const { c, posted } = core(new Error("unused"));
    await c.handle({ type: "engine-id", json: "{" });
    expect(posted[0]).toMatchObject({ type: "failed", lang: "id" });
  });

  it("decodes standard Base64 with padding", () => {
    expect([...base64Bytes("AGFzbQEAAAA=")]).toEqual([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 0].slice(0, 8));
  });
});

/** A worker running the worker's logic in this thread, with a fake English engine. */
function inThreadWorkers(english: () => EnglishEngine) {
  const made: Array<{ terminated: boolean; received: ToWorker[] }> = [];
  const makeWorker = (): WorkerLike => {
    const record = { terminated: false, received: [] as ToWorker[] };
    made.push(record);
    const like: WorkerLike = {
      onmessage: null,
      postMessage: (m) => {
        if (record.terminated) return;
        record.received.push(m);
        c.note(m);
        queue = queue.then(() => c.handle(m));
      },
      terminate: () => void (record.terminated = true),
    };
    const c = new GrammarWorkerCore({
      startEnglish: async () => english(),
      post: (m) => queueMicrotask(() => !record.terminated && like.onmessage?.({ data: m })),
    });
    let queue: Promise<void> = Promise.resolve();
    return like;
  };
  return { made, makeWorker };
}

describe("the page's grammar client", () => {
  const packs = (en: string | null, words: string[] = [], ignored: string[] = []) => ({ en, id: "1.0.0:2375", words, ignored });

  it("fetches the engine once, on first use, and answers findings", async () => {
    const { made, makeWorker } = inThreadWorkers(() => fakeEnglish(ENGLISH_FLAGS).engine);
    const wasmBytes = vi.fn(async () => "AGFzbQEAAAA=");
    const client = new GrammarClient({ makeWorker, wasmBytes, grammarJson: async () => idJson });
    client.sync(packs("3.2.0:100"));
    expect(made).toHaveLength(0);
    const first = await client.lint("The gardn.", "en");
    const second = await client.lint("No findings.", "en");
    expect(first).toEqual({ checked: true, lints: [lintOf("The gardn.", "gardn", "SpellCheck", "spelling")] });
    expect(second).toEqual({ checked: true, lints: [] });
    expect(wasmBytes).toHaveBeenCalledTimes(1);
    expect(made).toHaveLength(1);
  });

  it("checks nothing for a language whose pack is not installed", async () => {
    const { made, makeWorker } = inThreadWorkers(() => fakeEnglish(ENGLISH_FLAGS).engine);
    const client = new GrammarClient({ makeWorker, wasmBytes: async () => "", grammarJson: async () => idJson });
    client.sync(packs(null));
    expect(await client.lint("The gardn.", "en")).toEqual({ checked: false, lints: [] });
    expect(made).toHaveLength(0);
  });

  it("says findings may have changed when a grammar pack comes or goes", async () => {
    const { makeWorker } = inThreadWorkers(() => fakeEnglish(ENGLISH_FLAGS).engine);
    const client = new GrammarClient({ makeWorker, wasmBytes: async () => "", grammarJson: async () => idJson });
    const changed = vi.fn();
    client.onChange(changed);
    expect(await client.lint("gardn", "en")).toEqual({ checked: false, lints: [] });
    client.sync(packs("3.2.0:100"));
    expect(changed).toHaveBeenCalledTimes(1);
    expect((await client.lint("gardn", "en")).checked).toBe(true);
    client.sync(packs(null));
    expect(await client.lint("gardn", "en")).toEqual({ checked: false, lints: [] });
  });

  it("starts a new worker when another English engine is installed", async () => {
    const { made, makeWorker } = inThreadWorkers(() => fakeEnglish(ENGLISH_FLAGS).engine);
    const wasmBytes = vi.fn(async () => "");
    const client = new GrammarClient({ makeWorker, wasmBytes, grammarJson: async () => idJson });
    client.sync(packs("3.2.0:100"));
    await client.lint("gardn", "en");
    client.sync(packs("3.3.0:120"));
    expect(made[0].terminated).toBe(true);
    expect((await client.lint("gardn", "en")).lints).toHaveLength(1);
    expect(wasmBytes).toHaveBeenCalledTimes(2);
    expect(made).toHaveLength(2);
  });

  it("hands a changed dictionary to the worker and says findings may have changed", async () => {
    const { made, makeWorker } = inThreadWorkers(() => fakeEnglish(ENGLISH_FLAGS).engine);
    const client = new GrammarClient({ makeWorker, wasmBytes: async () => "", grammarJson: async () => idJson });
    const changed = vi.fn();
    client.onChange(changed);
    client.sync(packs("3.2.0:100"));
    expect((await client.lint("gardn", "en")).lints).toHaveLength(1);
    changed.mockClear();
    client.sync(packs("3.2.0:100", ["gardn"]));
    expect(changed).toHaveBeenCalled();
    expect((await client.lint("gardn", "en")).lints).toEqual([]);
    expect(made[0].received.filter((m) => m.type === "lists").at(-1)).toEqual({ type: "lists", words: ["gardn"], ignored: [] });
  });
});

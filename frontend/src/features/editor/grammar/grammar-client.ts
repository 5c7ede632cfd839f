// The page's side of the grammar worker: starts it, hands it the installed grammar packs'
// payloads and the writer's lists as the pack status changes, and asks it for findings.

import type { GrammarLint } from "./lints";
import type { FromWorker, GrammarLang, ToWorker } from "./worker-protocol";

/** The part of a worker this client uses. */
export interface WorkerLike {
  postMessage(message: ToWorker): void;
  onmessage: ((e: { data: FromWorker }) => void) | null;
  terminate(): void;
}

export interface GrammarClientDeps {
  makeWorker(): WorkerLike;
  /** The English engine's module as Base64 (`pack_wasm_bytes`). */
  wasmBytes(): Promise<string>;
  /** The Indonesian pack's data as JSON text (`pack_grammar_json`). */
  grammarJson(): Promise<string>;
}

/** What the client needs to know of the pack status. */
export interface GrammarPacks {
  /** A text that changes whenever the pack is installed anew; null: not installed. */
  en: string | null;
  id: string | null;
  words: string[];
  ignored: string[];
}

export interface LintAnswer {
  /** False when no engine of the language is there: nothing was checked. */
  checked: boolean;
  lints: GrammarLint[];
}

type EngineState = "none" | "loading" | "ready" | "failed";

export class GrammarClient {
  private worker: WorkerLike | null = null;
  private loaded: Record<GrammarLang, string | null> = { en: null, id: null };
  private engines: Record<GrammarLang, EngineState> = { en: "none", id: "none" };
  private packs: GrammarPacks = { en: null, id: null, words: [], ignored: [] };
  private nextId = 1;
  private waiting = new Map<number, (answer: LintAnswer) => void>();
  private listeners = new Set<() => void>();
  // Messages go out in order, behind a payload still on its way from the core.
  private pending: Promise<void> = Promise.resolve();

  constructor(private deps: GrammarClientDeps) {}

  /** Called back when findings may have changed without the text changing (an engine
   * started, a word was added, a rule ignored). Answers the function that stops it. */
  onChange(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  engine(lang: GrammarLang): EngineState {
    return this.engines[lang];
  }

  /** Brings the worker in line with the pack status. */
  sync(packs: GrammarPacks): void {
    const before = this.packs;
    this.packs = { ...packs, words: [...packs.words], ignored: [...packs.ignored] };
    // The engine's glue starts once per worker: another English module needs a new worker.
    if (this.worker && this.loaded.en !== null && packs.en !== this.loaded.en) this.restart();
    const listsChanged = !sameList(before.words, packs.words) || !sameList(before.ignored, packs.ignored);
    if (listsChanged && this.worker) this.post({ type: "lists", words: this.packs.words, ignored: this.packs.ignored });
    if (packs.id !== this.loaded.id) {
      this.loaded.id = null;
      this.engines.id = "none";
    }
    if (packs.en === null && this.engines.en !== "none") this.restart();
    // A pack installed or removed changes the findings as much as a word added.
    if (listsChanged || before.en !== packs.en || before.id !== packs.id) this.changed();
  }

  /** The findings for `text` in `lang`; engines start on first use. */
  lint(text: string, lang: GrammarLang): Promise<LintAnswer> {
    const key = this.packs[lang];
    if (key === null) return Promise.resolve({ checked: false, lints: [] });
    this.ensureEngine(lang, key);
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.waiting.set(id, resolve);
      this.post({ type: "lint", id, lang, text });
    });
  }

  dispose(): void {
    this.worker?.terminate();
    this.worker = null;
    this.flushWaiting();
  }

  private ensureEngine(lang: GrammarLang, key: string): void {
    if (this.loaded[lang] === key) return;
    this.loaded[lang] = key;
    this.engines[lang] = "loading";
    const payload = lang === "en" ? this.deps.wasmBytes() : this.deps.grammarJson();
    const worker = this.ensureWorker();
    // Requests made meanwhile wait in the worker behind the engine's message, sent in order.
    const message = payload.then((data): ToWorker => (lang === "en" ? { type: "engine-en", wasmBase64: data } : { type: "engine-id", json: data }));
    this.pending = this.pending.then(() =>
      message.then(
        (m) => {
          if (this.worker === worker && this.loaded[lang] === key) worker.postMessage(m);
        },
        () => {
          if (this.loaded[lang] === key) this.engines[lang] = "failed";
        },
      ),
    );
  }

  private post(message: ToWorker): void {
    const worker = this.ensureWorker();
    this.pending = this.pending.then(() => {
      if (this.worker === worker) worker.postMessage(message);
      else if (message.type === "lint") this.answer(message.id, { checked: false, lints: [] });
    });
  }

  private ensureWorker(): WorkerLike {
    if (this.worker) return this.worker;
    const worker = this.deps.makeWorker();
    worker.onmessage = (e) => this.receive(e.data);
    this.worker = worker;
    worker.postMessage({ type: "lists", words: this.packs.words, ignored: this.packs.ignored });
    return worker;
  }

  private receive(m: FromWorker): void {
    if (m.type === "lints") return this.answer(m.id, { checked: m.checked, lints: m.lints });
    this.engines[m.lang] = m.type === "ready" ? "ready" : "failed";
    if (m.type === "failed") console.warn(`[vorin] grammar engine (${m.lang}) did not start: ${m.message}`);
    this.changed();
  }

  private answer(id: number, answer: LintAnswer): void {
    const resolve = this.waiting.get(id);
    if (!resolve) return;
    this.waiting.delete(id);
    resolve(answer);
  }

  private restart(): void {
    this.worker?.terminate();
    this.worker = null;
    this.loaded = { en: null, id: null };
    this.engines = { en: "none", id: "none" };
    this.flushWaiting();
    this.changed();
  }

  private flushWaiting(): void {
    for (const resolve of this.waiting.values()) resolve({ checked: false, lints: [] });
    this.waiting.clear();
  }

  private changed(): void {
    for (const cb of this.listeners) cb();
  }
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

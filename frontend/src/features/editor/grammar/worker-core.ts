// What the grammar worker does with each message, apart from the worker itself so that it
// can run anywhere: it starts the engines, keeps the writer's lists and answers lint
// requests, newest first (a request overtaken by a newer one of the same language is
// answered empty without being checked).

import { checkIndonesian, compileIdGrammar, type IdGrammar, type IdGrammarData } from "./id-checks";
import type { EnglishEngine } from "./harper-engine";
import { inTextOrder, withoutSilenced, type LintLists } from "./lints";
import type { FromWorker, GrammarLang, ToWorker } from "./worker-protocol";

export interface WorkerDeps {
  startEnglish(wasm: Uint8Array): Promise<EnglishEngine>;
  post(message: FromWorker): void;
}

/** The bytes of standard Base64 text. */
export function base64Bytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export class GrammarWorkerCore {
  private english: Promise<EnglishEngine> | null = null;
  private indonesian: IdGrammar | null = null;
  private lists: LintLists = { words: [], ignored: [] };
  private latest: Record<GrammarLang, number> = { en: 0, id: 0 };

  constructor(private deps: WorkerDeps) {}

  /** Notes a message as it arrives, before the ones ahead of it are handled: a lint request
   * makes every older one of its language stale. */
  note(msg: ToWorker): void {
    if (msg.type === "lint") this.latest[msg.lang] = Math.max(this.latest[msg.lang], msg.id);
  }

  async handle(msg: ToWorker): Promise<void> {
    switch (msg.type) {
      case "engine-en": {
        const starting = Promise.resolve().then(() => this.deps.startEnglish(base64Bytes(msg.wasmBase64)));
        this.english = starting;
        try {
          const engine = await starting;
          await engine.setWords(this.lists.words);
          this.deps.post({ type: "ready", lang: "en" });
        } catch (e) {
          if (this.english === starting) this.english = null;
          this.deps.post({ type: "failed", lang: "en", message: e instanceof Error ? e.message : String(e) });
        }
        return;
      }
      case "engine-id": {
        try {
          this.indonesian = compileIdGrammar(JSON.parse(msg.json) as IdGrammarData);
          this.deps.post({ type: "ready", lang: "id" });
        } catch (e) {
          this.indonesian = null;
          this.deps.post({ type: "failed", lang: "id", message: e instanceof Error ? e.message : String(e) });
        }
        return;
      }
      case "lists": {
        this.lists = { words: msg.words, ignored: msg.ignored };
        const english = this.english;
        if (english) await english.then((e) => e.setWords(msg.words)).catch(() => {});
        return;
      }
      case "lint":
        this.note(msg);
        return this.lint(msg.id, msg.lang, msg.text);
    }
  }

  private async lint(id: number, lang: GrammarLang, text: string): Promise<void> {
    if (id < this.latest[lang]) return this.deps.post({ type: "lints", id, checked: true, lints: [] });
    if (lang === "id") {
      if (!this.indonesian) return this.deps.post({ type: "lints", id, checked: false, lints: [] });
      const lints = withoutSilenced(checkIndonesian(this.indonesian, text), this.lists);
      return this.deps.post({ type: "lints", id, checked: true, lints });
    }
    const english = this.english;
    if (!english) return this.deps.post({ type: "lints", id, checked: false, lints: [] });
    let engine: EnglishEngine;
    try {
      engine = await english;
    } catch {
      return this.deps.post({ type: "lints", id, checked: false, lints: [] });
    }
    if (id < this.latest.en) return this.deps.post({ type: "lints", id, checked: true, lints: [] });
    const lints = inTextOrder(withoutSilenced(await engine.lint(text), this.lists));
    this.deps.post({ type: "lints", id, checked: true, lints });
  }
}

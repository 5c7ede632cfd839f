// The editor's language tools: the spelling and grammar checks (through the grammar worker)
// and the thesaurus, with the popover each opens over the text.

import { keymap, type EditorView } from "@codemirror/view";
import type { Extension } from "@codemirror/state";
import { packCommands, packLang, packs, type PacksStatus, type ThesaurusResult } from "$features/settings";
import { project } from "$features/project";
import { t } from "$shared/i18n/locale.svelte";
import { GrammarClient, type GrammarPacks, type WorkerLike } from "./grammar/grammar-client";
import type { FromWorker } from "./grammar/worker-protocol";
import { grammarMarks, type PlacedLint } from "./grammar/grammar-marks";
import { wordAt, type WordRange } from "./thesaurus";

export interface PopoverBox {
  left: number;
  top: number;
  bottom: number;
}

export interface GrammarPopoverState {
  placed: PlacedLint;
  box: PopoverBox;
  view: EditorView;
}

export interface ThesaurusPopoverState {
  range: WordRange;
  box: PopoverBox;
  view: EditorView;
  lang: "en" | "id";
  result: ThesaurusResult | null;
  failure: string | null;
}

/** What the grammar client needs of the pack status: a key per installed grammar pack. */
export function grammarPacksOf(status: PacksStatus | null): GrammarPacks {
  const key = (id: string) => {
    const p = status?.packs.find((x) => x.id === id);
    return p && p.state === "installed" ? `${p.version ?? ""}:${p.installed_bytes ?? ""}` : null;
  };
  return { en: key("en-grammar"), id: key("id-grammar"), words: status?.custom_words ?? [], ignored: status?.ignored_rules ?? [] };
}

/** A worker as the grammar client uses it. */
function workerOf(worker: Worker): WorkerLike {
  const like: WorkerLike = {
    postMessage: (m) => worker.postMessage(m),
    onmessage: null,
    terminate: () => worker.terminate(),
  };
  worker.onmessage = (e: MessageEvent<FromWorker>) => like.onmessage?.({ data: e.data });
  worker.onerror = (e) => console.warn("[vorin] grammar worker failed", e.message);
  return like;
}

class WritingTools {
  grammar = $state.raw<GrammarPopoverState | null>(null);
  thesaurus = $state.raw<ThesaurusPopoverState | null>(null);
  private client: GrammarClient | null = null;

  /** The language of the open project's text. */
  lang(): "en" | "id" {
    return packLang(project.info?.lang);
  }

  private grammarClient(): GrammarClient {
    if (!this.client) {
      this.client = new GrammarClient({
        makeWorker: () => workerOf(new Worker(new URL("./grammar/grammar.worker.ts", import.meta.url), { type: "module" })),
        wasmBytes: () => packCommands.wasmBytes(),
        grammarJson: () => packCommands.grammarJson(),
      });
    }
    return this.client;
  }

  /** Follows the pack status (installed grammar packs, the writer's lists). */
  sync(status: PacksStatus | null): void {
    this.grammarClient().sync(grammarPacksOf(status));
  }

  /** The editor's extensions: the checks' underlines and the thesaurus key. */
  extensions(): Extension[] {
    const client = this.grammarClient();
    return [
      grammarMarks(
        { lint: (text, lang) => client.lint(text, lang), onChange: (cb) => client.onChange(cb), lang: () => this.lang() },
        {
          open: (placed, box, view) => {
            this.thesaurus = null;
            this.grammar = { placed, box, view };
          },
        },
      ),
      keymap.of([{ key: "Shift-F7", run: (view) => (void this.lookUp(view), true) }]),
    ];
  }

  /** Looks up the word at the cursor in the thesaurus and opens its popover. */
  async lookUp(view: EditorView): Promise<void> {
    const sel = view.state.selection.main;
    const range = sel.empty
      ? wordAt(view.state.doc.toString(), sel.head)
      : { from: sel.from, to: sel.to, word: view.state.sliceDoc(sel.from, sel.to) };
    if (!range || !range.word.trim()) return;
    const start = view.coordsAtPos(range.from);
    if (!start) return;
    const lang = this.lang();
    const asked: ThesaurusPopoverState = { range, box: { left: start.left, top: start.top, bottom: start.bottom }, view, lang, result: null, failure: null };
    this.grammar = null;
    this.thesaurus = asked;
    try {
      const result = await packCommands.thesaurus(range.word, lang);
      if (this.thesaurus === asked) this.thesaurus = { ...asked, result };
    } catch (e) {
      const message = e instanceof Error ? e.message : String(e);
      if (this.thesaurus === asked) this.thesaurus = { ...asked, failure: t("thesaurus.failed", { message }) };
    }
  }

  closePopovers(): void {
    this.grammar = null;
    this.thesaurus = null;
  }

  addWord(word: string): Promise<boolean> {
    this.grammar = null;
    return packs.dictAdd(word);
  }

  ignoreRule(rule: string): Promise<boolean> {
    this.grammar = null;
    return packs.ruleIgnore(rule);
  }
}

export const writingTools = new WritingTools();

// The assistant's panel beside the text: the writer picks a model, a think level and a task;
// the task is estimated first (tokens, price, whether it fits, what the project must allow),
// runs only once it fits and is allowed, reports its progress and can be cancelled; then its
// answer is taken piece by piece: synopses applied to scenes, notes and edits placed as marks
// with what became of each, cites that open the quoted words, codex ideas made into entries.
// The desk (saving the open text, opening a span, reloading rewritten scenes) is given.

import { SvelteSet } from "svelte/reactivity";
import { call } from "$shared/backend";
import type {
  AiCodexCandidate,
  AiCodexIdea,
  AiModelRef,
  AiOverview,
  AiPlaceItem,
  AiPlacedItem,
  AiRange,
  AiTask,
  AiTaskAnswer,
  AiTaskEstimate,
  AiTaskKind,
  AiThink,
  CodexEntry,
  DocMeta,
} from "$shared/records";
import { AiJob, problemOf } from "./ai-job.svelte";
import { failureSentence } from "./ai-task-words";

/** What the writer chose or typed for the task kinds. */
export interface TaskInputs {
  /** The scenes of a synopsis or continuity task. */
  scenes: readonly string[];
  /** The scene of a feedback or edit task. */
  scene: string | null;
  /** The passage of `scene` the writer selected, if any. */
  range: AiRange | null;
  question: string;
  focus: string;
  instruction: string;
}

/** The task of `kind` from what the writer chose, or null when something it needs is missing. */
export function taskFor(kind: AiTaskKind, inputs: TaskInputs): AiTask | null {
  switch (kind) {
    case "synopsis":
      return inputs.scenes.length ? { kind, ids: [...inputs.scenes] } : null;
    case "continuity": {
      // A passage limits a continuity check of its one scene only.
      const range = inputs.scenes.length === 1 && inputs.scenes[0] === inputs.scene ? passage(inputs.range) : {};
      return inputs.scenes.length ? { kind, ids: [...inputs.scenes], ...range } : null;
    }
    case "feedback":
      return inputs.scene ? { kind, id: inputs.scene, ...passage(inputs.range), focus: inputs.focus.trim() || null } : null;
    case "edit":
      return inputs.scene && inputs.instruction.trim()
        ? { kind, id: inputs.scene, ...passage(inputs.range), instruction: inputs.instruction.trim() }
        : null;
    case "ask":
      return inputs.question.trim() ? { kind, question: inputs.question.trim() } : null;
    case "codex":
      return { kind };
  }
}

function passage(range: AiRange | null): { range?: AiRange } {
  return range && range.end > range.start ? { range: { start: range.start, end: range.end } } : {};
}

/** The passage of `doc` a task was limited to, which limits where its suggestions for that
 * document are placed too; null when it had none. */
export function rangeFor(task: AiTask | null, doc: string): AiRange | null {
  if (!task || !("range" in task) || !task.range) return null;
  const scenes = "id" in task ? [task.id] : task.ids;
  return scenes.length === 1 && scenes[0] === doc ? task.range : null;
}

/** Whether the estimate lets the task run as it stands. */
export function runnable(estimate: AiTaskEstimate): boolean {
  return estimate.fits && !estimate.consent_needed && estimate.reason === null;
}

export function sameModel(a: AiModelRef | null, b: AiModelRef | null): boolean {
  return a !== null && b !== null && a.provider === b.provider && a.model === b.model;
}

export interface ModelChoice {
  ref: AiModelRef;
  label: string;
}

/** The models to offer: each connected provider's list, the models added by hand and the
 * model chosen before, once each, in that order. */
export function modelChoices(overview: AiOverview, lists: ReadonlyArray<{ provider: AiModelRef["provider"]; models: ReadonlyArray<{ id: string; label: string }> }>): ModelChoice[] {
  const out: ModelChoice[] = [];
  const add = (ref: AiModelRef, label: string) => {
    if (!out.some((c) => sameModel(c.ref, ref))) out.push({ ref, label });
  };
  for (const list of lists) for (const m of list.models) add({ provider: list.provider, model: m.id }, m.label || m.id);
  for (const m of overview.custom) add({ provider: m.provider, model: m.id }, m.id);
  if (overview.model) add(overview.model, overview.model.model);
  return out;
}

export interface AiPanelDesk {
  /** Saves the open text before anything reads the project; false when it could not be kept. */
  saveOpen(): Promise<boolean>;
  /** Opens the document with the span selected and shown. */
  jump(doc: string, start: number, end: number): void;
  /** The documents were rewritten on disk (marks placed). */
  changed(docs: string[]): void;
  /** A document's fields were saved (a synopsis applied). */
  metaSaved(meta: DocMeta): void;
  /** The codex entries after one was made. */
  codexChanged(entries: CodexEntry[]): void;
}

export class AiPanel {
  open = $state(false);
  overview = $state<AiOverview | null>(null);
  models = $state<ModelChoice[]>([]);
  /** Why a provider's model list could not be had, by provider. */
  modelProblems = $state<string[]>([]);
  model = $state<AiModelRef | null>(null);
  think = $state<AiThink | null>(null);
  kind = $state<AiTaskKind>("synopsis");
  estimate = $state<AiTaskEstimate | null>(null);
  /** The failed call of the panel's last step, in the core's words. */
  problem = $state<string | null>(null);
  busy = $state(false);
  private readonly running = new AiJob("vorin://ai-task-progress");
  answer = $state<AiTaskAnswer | null>(null);
  /** What became of each placed item, by document. */
  placed = $state<Record<string, AiPlacedItem[]>>({});
  readonly applied = new SvelteSet<string>();
  readonly created = new SvelteSet<string>();
  candidates = $state<AiCodexCandidate[] | null>(null);
  /** The task the estimate is of: a run sends exactly it. */
  private estimated: AiTask | null = null;
  private projectId: string | null = null;
  /** The task whose answer is shown. */
  private ranTask: AiTask | null = null;

  constructor(private readonly desk: AiPanelDesk) {}

  /** The id of the run going on; null when none. */
  get job(): number | null {
    return this.running.id;
  }

  get progress() {
    return this.running.progress;
  }

  toggle(): void {
    this.open = !this.open;
  }

  /** Reads the providers and their models; the chosen model stays when still offered. */
  async load(): Promise<void> {
    try {
      const overview = await call("ai_overview");
      this.overview = overview;
      const lists = [];
      const problems: string[] = [];
      for (const p of overview.providers) {
        if (!p.available || !p.connected) continue;
        try {
          const list = await call("ai_models", { provider: p.id, refresh: false });
          if (list.failure) problems.push(failureSentence(list.failure));
          lists.push(list);
        } catch (e) {
          problems.push(problemOf(e));
        }
      }
      this.modelProblems = problems;
      this.models = modelChoices(overview, lists);
      const kept = this.models.find((c) => sameModel(c.ref, this.model)) ?? this.models.find((c) => sameModel(c.ref, overview.model));
      this.model = (kept ?? this.models[0])?.ref ?? null;
    } catch (e) {
      this.problem = problemOf(e);
    }
  }

  /** Another model: the estimate goes, and the choice is kept for the next time. */
  async chooseModel(ref: AiModelRef): Promise<void> {
    this.model = ref;
    this.forgetEstimate();
    try {
      this.overview = await call("ai_settings_set", { patch: { model: ref } });
    } catch (e) {
      this.problem = problemOf(e);
    }
  }

  chooseKind(kind: AiTaskKind): void {
    this.kind = kind;
    this.forgetEstimate();
  }

  chooseThink(think: AiThink | null): void {
    this.think = think;
    this.forgetEstimate();
  }

  /** The panel shows for the project `id`: when it is another one than before, nothing of
   * the last one's tasks stays. */
  forProject(id: string | null): void {
    if (id === this.projectId) return;
    this.projectId = id;
    this.reset();
  }

  reset(): void {
    this.forgetEstimate();
    this.answer = null;
    this.placed = {};
    this.applied.clear();
    this.created.clear();
    this.candidates = null;
    this.problem = null;
    this.ranTask = null;
  }

  forgetEstimate(): void {
    this.estimate = null;
    this.estimated = null;
  }

  /** The estimate when it is of `task` as the writer has it now (the scenes, the passage and
   * the words typed since may have changed); null otherwise. */
  estimateOf(task: AiTask | null): AiTaskEstimate | null {
    if (!this.estimate || !task || JSON.stringify(task) !== JSON.stringify(this.estimated)) return null;
    return this.estimate;
  }

  /** Estimates the task; nothing is sent to a provider. */
  async estimateTask(task: AiTask): Promise<AiTaskEstimate | null> {
    if (!this.model || this.busy) return null;
    this.busy = true;
    this.problem = null;
    try {
      if (!(await this.desk.saveOpen())) return null;
      const estimate = await call("ai_task_estimate", { model: this.model, task, think: this.think });
      this.estimate = estimate;
      this.estimated = task;
      return estimate;
    } catch (e) {
      this.forgetEstimate();
      this.problem = problemOf(e);
      return null;
    } finally {
      this.busy = false;
    }
  }

  /** Allows the kinds of project data the estimate found missing, then estimates again. */
  async allow(): Promise<void> {
    const estimate = this.estimate;
    const task = this.estimated;
    if (!estimate || !task || !estimate.missing_sends.length) return;
    try {
      await call("ai_consent_grant", { provider: estimate.model.provider, sends: estimate.missing_sends });
    } catch (e) {
      this.problem = problemOf(e);
      return;
    }
    await this.estimateTask(task);
  }

  /** Runs the estimated task; its progress comes as events of its job. */
  async run(): Promise<AiTaskAnswer | null> {
    const estimate = this.estimate;
    const task = this.estimated;
    if (!estimate || !task || !runnable(estimate) || this.job !== null) return null;
    this.answer = null;
    this.placed = {};
    this.applied.clear();
    this.created.clear();
    this.problem = null;
    try {
      const answer = await this.running.run((job) => call("ai_task_run", { model: estimate.model, task, think: this.think, job }));
      this.answer = answer;
      this.ranTask = task;
      return answer;
    } catch (e) {
      this.problem = problemOf(e);
      return null;
    }
  }

  /** Asks the core to stop the run; its answer then comes as cancelled. */
  async cancel(): Promise<void> {
    if (this.job === null) return;
    try {
      await call("ai_task_cancel", { job: this.job });
    } catch (e) {
      this.problem = problemOf(e);
    }
  }

  /** Sets a proposed synopsis as the scene's. */
  async applySynopsis(id: string, text: string): Promise<boolean> {
    try {
      const meta = await call("doc_set_meta", { id, patch: { synopsis: text } });
      this.applied.add(id);
      this.desk.metaSaved(meta);
      return true;
    } catch (e) {
      this.problem = problemOf(e);
      return false;
    }
  }

  /** Places the chosen suggestions (`chosen`: their positions in `items`) in the document
   * as marks to review; answers what became of each, by its position in `items`. */
  async place(doc: string, baseHash: string, items: AiPlaceItem[], chosen: number[], title: string): Promise<AiPlacedItem[] | null> {
    const sent = chosen.filter((i) => i >= 0 && i < items.length);
    if (!sent.length) return null;
    try {
      if (!(await this.desk.saveOpen())) return null;
      const range = rangeFor(this.ranTask, doc);
      const placed = await call("ai_place", { doc, baseHash, items: sent.map((i) => items[i]), title, range });
      const outcomes = placed.items.map((o) => ({ index: sent[o.index] ?? o.index, outcome: o.outcome }));
      this.placed = { ...this.placed, [doc]: outcomes };
      if (placed.change) this.desk.changed([doc]);
      return outcomes;
    } catch (e) {
      this.problem = problemOf(e);
      return null;
    }
  }

  /** Opens the cited document with the quoted words selected. */
  openCite(doc: string, start: number | null, end: number | null): void {
    if (start === null || end === null) return;
    this.desk.jump(doc, start, end);
  }

  /** Makes a codex entry of an idea (or a found name). */
  async createEntry(idea: Pick<AiCodexIdea, "name" | "kind">): Promise<boolean> {
    try {
      const made = await call("codex_create", { kind: idea.kind, customKind: null, title: idea.name, aliases: [] });
      this.created.add(idea.name);
      this.desk.codexChanged(made.entries);
      if (this.candidates) this.candidates = this.candidates.filter((c) => c.name !== idea.name);
      return true;
    } catch (e) {
      this.problem = problemOf(e);
      return false;
    }
  }

  /** The names in the scenes that are not codex entries yet. */
  async findCandidates(): Promise<void> {
    try {
      this.candidates = await call("ai_codex_candidates");
    } catch (e) {
      this.problem = problemOf(e);
    }
  }

  /** Leaves a name out of the suggestions from now on. */
  async dismiss(name: string): Promise<void> {
    try {
      await call("ai_codex_dismiss", { names: [name] });
      if (this.candidates) this.candidates = this.candidates.filter((c) => c.name !== name);
    } catch (e) {
      this.problem = problemOf(e);
    }
  }
}

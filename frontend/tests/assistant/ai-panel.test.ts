import { beforeEach, describe, expect, it } from "vitest";
import { fakeCore } from "../support/fake-core";
import { AiPanel, modelChoices, rangeFor, runnable, taskFor, type AiPanelDesk, type TaskInputs } from "$features/assistant/ai-panel.svelte";
import type { AiOverview, AiTaskEstimate, CodexEntry, DocMeta } from "$shared/records";

const none: TaskInputs = { scenes: [], scene: null, range: null, question: "", focus: "", instruction: "" };
const passage = { start: 4, end: 20 };

function estimate(over: Partial<AiTaskEstimate> = {}): AiTaskEstimate {
  return {
    model: { provider: "openai", model: "gpt-x" },
    kind: "synopsis",
    requests: 2,
    input_tokens: 1200,
    output_tokens: 300,
    context: 128000,
    fits: true,
    cost_usd: 0.0525,
    cloud: true,
    consent_needed: false,
    missing_sends: [],
    sends: ["scene_text"],
    words: 900,
    entries: 0,
    lore: 0,
    memory_needed: false,
    memory_fresh: false,
    reason: null,
    ...over,
  };
}

const overview: AiOverview = {
  providers: [
    { id: "openai", cloud: true, connected: true, account: null, plan_usage: null, available: true, endpoint: null },
    { id: "anthropic", cloud: true, connected: false, account: null, plan_usage: null, available: true, endpoint: null },
  ],
  model: { provider: "openai", model: "gpt-x" },
  keep_fresh: false,
  custom: [{ provider: "ollama", id: "llama", context: 8192 }],
  openrouter: { private: true, pin: null },
};

function fakeDesk() {
  const seen = { jumps: [] as Array<[string, number, number]>, changed: [] as string[][], metas: [] as DocMeta[], codex: [] as CodexEntry[][], saves: 0 };
  const desk: AiPanelDesk = {
    saveOpen: async () => {
      seen.saves++;
      return true;
    },
    jump: (doc, start, end) => seen.jumps.push([doc, start, end]),
    changed: (docs) => seen.changed.push(docs),
    metaSaved: (meta) => seen.metas.push(meta),
    codexChanged: (entries) => seen.codex.push(entries),
  };
  return { desk, seen };
}

describe("the task a writer asks for", () => {
  it.each([
    ["synopsis", none, null],
    ["synopsis", { ...none, scenes: ["a", "b"] }, { kind: "synopsis", ids: ["a", "b"] }],
    ["continuity", { ...none, scenes: ["a"] }, { kind: "continuity", ids: ["a"] }],
    ["feedback", { ...none, focus: "pace" }, null],
    ["feedback", { ...none, scene: "a", focus: "  " }, { kind: "feedback", id: "a", focus: null }],
    ["feedback", { ...none, scene: "a", focus: " pace " }, { kind: "feedback", id: "a", focus: "pace" }],
    ["edit", { ...none, scene: "a", instruction: " " }, null],
    ["edit", { ...none, scene: "a", instruction: "tighten" }, { kind: "edit", id: "a", instruction: "tighten" }],
    ["edit", { ...none, scene: "a", range: passage, instruction: "tighten" }, { kind: "edit", id: "a", range: passage, instruction: "tighten" }],
    ["feedback", { ...none, scene: "a", range: passage }, { kind: "feedback", id: "a", range: passage, focus: null }],
    ["feedback", { ...none, scene: "a", range: { start: 7, end: 7 } }, { kind: "feedback", id: "a", focus: null }],
    ["continuity", { ...none, scenes: ["a"], scene: "a", range: passage }, { kind: "continuity", ids: ["a"], range: passage }],
    ["continuity", { ...none, scenes: ["a", "b"], scene: "a", range: passage }, { kind: "continuity", ids: ["a", "b"] }],
    ["continuity", { ...none, scenes: ["b"], scene: "a", range: passage }, { kind: "continuity", ids: ["b"] }],
    ["ask", { ...none, question: "\n " }, null],
    ["ask", { ...none, question: " Who lit the lamp? " }, { kind: "ask", question: "Who lit the lamp?" }],
    ["codex", none, { kind: "codex" }],
  ] as const)("%s from %j", (kind, inputs, task) => {
    expect(taskFor(kind, inputs)).toEqual(task);
  });

  it("limits the placing of suggestions to the passage the task had, in its one scene only", () => {
    expect(rangeFor({ kind: "edit", id: "a", range: passage }, "a")).toEqual(passage);
    expect(rangeFor({ kind: "edit", id: "a", range: passage }, "b")).toBeNull();
    expect(rangeFor({ kind: "continuity", ids: ["a"], range: passage }, "a")).toEqual(passage);
    expect(rangeFor({ kind: "feedback", id: "a" }, "a")).toBeNull();
    expect(rangeFor({ kind: "ask", question: "q" }, "a")).toBeNull();
    expect(rangeFor(null, "a")).toBeNull();
  });

  it("runs only an estimate that fits, needs nothing allowed and has no reason against it", () => {
    expect(runnable(estimate())).toBe(true);
    expect(runnable(estimate({ fits: false }))).toBe(false);
    expect(runnable(estimate({ consent_needed: true, missing_sends: ["scene_text"] }))).toBe(false);
    expect(runnable(estimate({ reason: "no_memory" }))).toBe(false);
  });

  it("offers each listed model once: the provider's, then those added by hand, then the one chosen before", () => {
    const choices = modelChoices({ ...overview, model: { provider: "anthropic", model: "old" } }, [
      { provider: "openai", models: [{ id: "gpt-x", label: "GPT X" }, { id: "gpt-y", label: "" }] },
      { provider: "openai", models: [{ id: "gpt-x", label: "again" }] },
    ]);
    expect(choices).toEqual([
      { ref: { provider: "openai", model: "gpt-x" }, label: "GPT X" },
      { ref: { provider: "openai", model: "gpt-y" }, label: "gpt-y" },
      { ref: { provider: "ollama", model: "llama" }, label: "llama" },
      { ref: { provider: "anthropic", model: "old" }, label: "old" },
    ]);
  });
});

describe("the assistant's panel", () => {
  let panel: AiPanel;
  let seen: ReturnType<typeof fakeDesk>["seen"];

  beforeEach(() => {
    const made = fakeDesk();
    panel = new AiPanel(made.desk);
    seen = made.seen;
  });

  it("asks the connected providers for models and keeps a model list's failure in words", async () => {
    const core = fakeCore({
      ai_overview: () => overview,
      ai_models: () => {
        throw { kind: "invalid", message: "invalid request: ai_models is not ready yet" };
      },
    });
    await panel.load();
    expect(core.calls.filter((c) => c.cmd === "ai_models").map((c) => c.args)).toEqual([{ provider: "openai", refresh: false }]);
    expect(panel.modelProblems).toEqual(["invalid request: ai_models is not ready yet"]);
    expect(panel.model).toEqual({ provider: "openai", model: "gpt-x" });
    expect(panel.models.map((m) => m.ref.model)).toEqual(["llama", "gpt-x"]);
  });

  it("shows a command that fails in the core's words and keeps no estimate", async () => {
    fakeCore({
      ai_task_estimate: () => {
        throw { kind: "invalid", message: "invalid request: ai_task_estimate is not ready yet" };
      },
    });
    panel.model = overview.model;
    expect(await panel.estimateTask({ kind: "codex" })).toBeNull();
    expect(panel.problem).toBe("invalid request: ai_task_estimate is not ready yet");
    expect(panel.estimate).toBeNull();
    expect(panel.busy).toBe(false);
  });

  it("allows the missing kinds of data, estimates again and then runs exactly the task estimated", async () => {
    let granted = false;
    const core = fakeCore({
      ai_task_estimate: () => (granted ? estimate() : estimate({ consent_needed: true, missing_sends: ["synopses"] })),
      ai_consent_grant: () => {
        granted = true;
        return { provider: "openai", needed: false, granted: ["openai"] };
      },
      ai_task_run: () => ({ state: "done", result: { kind: "codex", ideas: [] }, failed: [], failure: null, detail: null, unreadable: 0, input_tokens: 1, output_tokens: 1, cached_tokens: 0 }),
    });
    panel.model = overview.model;
    panel.think = "high";
    await panel.estimateTask({ kind: "synopsis", ids: ["a"] });
    expect(panel.estimateOf({ kind: "synopsis", ids: ["a"] })).not.toBeNull();
    expect(panel.estimateOf({ kind: "synopsis", ids: ["a", "b"] })).toBeNull(); // chosen since
    expect(await panel.run()).toBeNull(); // not allowed yet: nothing is sent
    await panel.allow();
    await panel.run();
    expect(core.calls.map((c) => c.cmd)).toEqual(["ai_task_estimate", "ai_consent_grant", "ai_task_estimate", "ai_task_run"]);
    expect(core.calls[1].args).toEqual({ provider: "openai", sends: ["synopses"] });
    const run = core.calls[3].args;
    expect(run).toMatchObject({ model: { provider: "openai", model: "gpt-x" }, task: { kind: "synopsis", ids: ["a"] }, think: "high" });
    expect(typeof run.job).toBe("number");
    expect(seen.saves).toBe(2);
  });

  it("follows the progress of its own job, cancels it by its id and stops listening when it ends", async () => {
    let finish: (v: unknown) => void = () => {};
    const core = fakeCore({
      ai_task_estimate: () => estimate(),
      ai_task_run: () => new Promise((resolve) => (finish = resolve)),
      ai_task_cancel: () => null,
    });
    panel.model = overview.model;
    await panel.estimateTask({ kind: "synopsis", ids: ["a", "b"] });
    const running = panel.run();
    await Promise.resolve();
    const job = panel.job!;
    core.send("vorin://ai-task-progress", { job: job + 1, done: 5, total: 9, id: "x" });
    expect(panel.progress).toBeNull();
    core.send("vorin://ai-task-progress", { job, done: 1, total: 2, id: "b" });
    expect(panel.progress).toEqual({ job, done: 1, total: 2, id: "b" });
    await panel.cancel();
    expect(core.calls.at(-1)).toEqual({ cmd: "ai_task_cancel", args: { job } });
    finish({ state: "cancelled", result: null, failed: [], failure: "cancelled", detail: null, unreadable: 0, input_tokens: 0, output_tokens: 0, cached_tokens: 0 });
    expect((await running)?.state).toBe("cancelled");
    expect(panel.job).toBeNull();
    expect(core.listening()).not.toContain("vorin://ai-task-progress");
  });

  it("places the suggestions of a run limited to a passage within that passage", async () => {
    const core = fakeCore({
      ai_task_estimate: () => estimate({ kind: "edit", requests: 1 }),
      ai_task_run: () => ({ state: "done", result: null, failed: [], failure: null, detail: null, unreadable: 0, input_tokens: 1, output_tokens: 1, cached_tokens: 0 }),
      ai_place: () => ({ change: null, version: null, items: [{ index: 0, outcome: "placed" }] }),
    });
    panel.model = overview.model;
    await panel.estimateTask({ kind: "edit", id: "d", range: passage, instruction: "tighten" });
    await panel.run();
    await panel.place("d", "h1", [{ kind: "edit", old: "a", new: "b", why: "c" }], [0], "t");
    expect(core.calls.at(-1)?.args.range).toEqual(passage);
  });

  it("places only the chosen suggestions and gives each outcome back at its own place", async () => {
    const core = fakeCore({
      ai_place: () => ({
        change: { id: "d", hash: "h2", counts: { words: 1, chars: 1 } },
        version: null,
        items: [
          { index: 0, outcome: "placed" },
          { index: 1, outcome: "stale" },
        ],
      }),
    });
    const items = [
      { kind: "note", anchor: "lamp", text: "Who lit it?", at: null },
      { kind: "edit", old: "dark", new: "dim", why: "softer" },
      { kind: "note", anchor: null, text: "Later", at: 4 },
    ] as const;
    const outcomes = await panel.place("d", "h1", [...items], [0, 2], "AI suggestions: One");
    expect(core.calls[0].args).toEqual({ doc: "d", baseHash: "h1", items: [items[0], items[2]], title: "AI suggestions: One", range: null });
    expect(outcomes).toEqual([
      { index: 0, outcome: "placed" },
      { index: 2, outcome: "stale" },
    ]);
    expect(panel.placed.d).toEqual(outcomes);
    expect(seen.changed).toEqual([["d"]]);
    expect(await panel.place("d", "h1", [...items], [], "t")).toBeNull();
    expect(core.calls).toHaveLength(1);
  });

  it("applies a synopsis, opens a found cite, makes an idea an entry and dismisses a name", async () => {
    const entries = [{ id: "e1" }] as unknown as CodexEntry[];
    const core = fakeCore({
      doc_set_meta: (a) => ({ id: a.id, synopsis: "She leaves." }),
      codex_create: () => ({ id: "e1", entries }),
      ai_codex_candidates: () => [
        { name: "Mara", scenes: 3, snippet: "Mara said" },
        { name: "Tor", scenes: 2, snippet: "at Tor" },
      ],
      ai_codex_dismiss: () => null,
    });
    expect(await panel.applySynopsis("s1", "She leaves.")).toBe(true);
    expect(panel.applied.has("s1")).toBe(true);
    expect(seen.metas).toEqual([{ id: "s1", synopsis: "She leaves." }]);
    panel.openCite("s1", null, null);
    panel.openCite("s1", 4, 9);
    expect(seen.jumps).toEqual([["s1", 4, 9]]);
    await panel.findCandidates();
    await panel.createEntry({ name: "Mara", kind: "character" });
    await panel.dismiss("Tor");
    expect(core.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["doc_set_meta", { id: "s1", patch: { synopsis: "She leaves." } }],
      ["ai_codex_candidates", {}],
      ["codex_create", { kind: "character", customKind: null, title: "Mara", aliases: [] }],
      ["ai_codex_dismiss", { names: ["Tor"] }],
    ]);
    expect(seen.codex).toEqual([entries]);
    expect(panel.candidates).toEqual([]);
  });

  it("keeps nothing of another project's run", async () => {
    fakeCore({ ai_task_estimate: () => estimate() });
    panel.forProject("p1");
    panel.model = overview.model;
    await panel.estimateTask({ kind: "codex" });
    panel.answer = { state: "done", result: null, failed: [], failure: null, detail: null, unreadable: 0, input_tokens: 0, output_tokens: 0, cached_tokens: 0 };
    panel.applied.add("s1");
    panel.forProject("p1");
    expect(panel.estimate).not.toBeNull();
    panel.forProject("p2");
    expect([panel.estimate, panel.answer, panel.applied.size]).toEqual([null, null, 0]);
    expect(await panel.run()).toBeNull();
  });
});

import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ConflictCompare, ConflictInfo, ConflictList, ConflictOutcome, Resolution } from "$shared/records";
import { REFUSAL_REASON_VALUES } from "$shared/records";
import { conflictCompare, conflictInfo } from "../support/conflicts";

// The conflict commands as the core answers them, with every call written down.
const core = vi.hoisted(() => ({
  calls: [] as Array<{ name: string; args: unknown }>,
  compares: [] as unknown[],
  outcomes: [] as unknown[],
  list: null as unknown,
}));

vi.mock("$shared/backend", () => ({
  commands: {
    conflictsList: async () => (core.calls.push({ name: "list", args: null }), core.list),
    conflictCompare: async (instance: string, id: string, granularity: string) => {
      core.calls.push({ name: "compare", args: { instance, id, granularity } });
      return core.compares.shift();
    },
    conflictChoose: async (args: unknown) => (core.calls.push({ name: "choose", args }), core.outcomes.shift()),
    conflictDiscard: async (instance: string, id: string, revision: string, resolution: Resolution) => {
      core.calls.push({ name: "discard", args: { instance, id, revision, resolution } });
      return core.compares.shift();
    },
    conflictAcknowledge: async (instance: string, id: string) => {
      core.calls.push({ name: "acknowledge", args: { instance, id } });
      return core.list;
    },
  },
}));

const { ConflictCenter, refusalText } = await import("$features/conflicts/conflict-center.svelte");
const { notices } = await import("$shared/notices/notices.svelte");

const info = conflictInfo;

const listOf = (...conflicts: ConflictInfo[]): ConflictList => ({ instance: "1", sequence: 1, conflicts });

const compareOf = (revision: string, i: ConflictInfo = info(), over: Partial<ConflictCompare> = {}): ConflictCompare => {
  const c = conflictCompare({ revision, ...over });
  return { ...c, detail: { ...c.detail, info: i } };
};

const applied = (kind: "applied" | "cleanup_pending" = "applied"): ConflictOutcome => ({
  kind,
  list: listOf(),
  result: { conflicts: [], version: null, changed: [{ id: "d1", hash: "h2" }], tree: { roots: [], trash: [] } },
}) as unknown as ConflictOutcome;

function setup() {
  const resolved: unknown[] = [];
  const listed: string[][] = [];
  let reloads = 0;
  const center = new ConflictCenter({
    resolved: (r) => resolved.push(r),
    reloadProject: () => void reloads++,
    listed: (list) => listed.push(list.conflicts.map((c) => c.id)),
  });
  return { center, resolved, listed, reloads: () => reloads };
}

const chosen = () => core.calls.filter((c) => c.name === "choose").map((c) => c.args);

beforeEach(() => {
  core.calls = [];
  core.compares = [];
  core.outcomes = [];
  core.list = listOf(info());
  notices.list = [];
});

describe("choosing on a compared conflict", () => {
  it("compares first, then chooses with that comparison's revision; the list and the desk follow", async () => {
    const { center, resolved, listed, reloads } = setup();
    core.compares.push(compareOf("rev-1"));
    core.outcomes.push(applied());
    await center.showConflict("a.syncthing.1.theirs.md");
    expect(center.visible).toBe(true);
    expect(center.current?.revision).toBe("rev-1");
    await center.choose({ kind: "theirs" });
    expect(core.calls.map((c) => c.name)).toEqual(["list", "compare", "choose"]);
    expect(chosen()).toEqual([
      { instance: "1", id: "a.syncthing.1.theirs.md", revision: "rev-1", resolution: { kind: "theirs" }, preparedOnly: false },
    ]);
    expect(center.current).toBeNull();
    expect(center.count).toBe(0);
    expect(resolved).toHaveLength(1);
    expect(reloads()).toBe(0);
    expect(notices.list.map((n) => n.tone)).toEqual(["info"]);
    // The desk hears of each list: first with the conflict, then without it.
    expect(listed).toEqual([["a.syncthing.1.theirs.md"], []]);
  });

  it("a notice of a conflict resolved meanwhile opens the list without comparing it", async () => {
    const { center } = setup();
    core.list = listOf();
    await center.showConflict("a.syncthing.1.theirs.md");
    expect(center.visible).toBe(true);
    expect(core.calls.map((c) => c.name)).toEqual(["list"]);
    expect(notices.list).toEqual([]);
  });

  it.each([
    ["the project file", "project", 1],
    ["the collections file", "collections", 1],
    ["a folder file", "folder", 0],
  ] as const)("resolving %s (%s) reads the settings again %i time(s)", async (_what, kind, expected) => {
    const { center, reloads } = setup();
    core.list = listOf(info({ kind }));
    core.compares.push(compareOf("rev-1", info({ kind })));
    core.outcomes.push(applied("cleanup_pending"));
    await center.showConflict("a.syncthing.1.theirs.md");
    await center.choose({ kind: "mine" });
    expect(reloads()).toBe(expected);
  });

  it("a stale choice is compared anew: the reason shows, and the next choice carries the new revision", async () => {
    const { center, resolved } = setup();
    core.compares.push(compareOf("rev-1"), compareOf("rev-2"));
    core.outcomes.push({ kind: "refused", instance: "1", reason: "stale" }, applied());
    await center.showConflict("a.syncthing.1.theirs.md");
    await center.choose({ kind: "theirs" });
    expect(center.refusal).toBe("stale");
    expect(center.current?.revision).toBe("rev-2");
    expect(resolved).toHaveLength(0);
    await center.choose({ kind: "theirs" });
    expect(chosen().map((a) => (a as { revision: string }).revision)).toEqual(["rev-1", "rev-2"]);
    expect(center.refusal).toBeNull();
  });

  it("any other refusal keeps the comparison as it is and shows its reason", async () => {
    const { center } = setup();
    core.compares.push(compareOf("rev-1"));
    core.outcomes.push({ kind: "refused", instance: "1", reason: "unsafe_target" });
    await center.showConflict("a.syncthing.1.theirs.md");
    await center.choose({ kind: "merged", text: "Both." });
    expect(core.calls.map((c) => c.name)).toEqual(["list", "compare", "choose"]);
    expect(center.refusal).toBe("unsafe_target");
    expect(center.current?.revision).toBe("rev-1");
    // A new comparison starts without the old refusal.
    core.compares.push(compareOf("rev-1"));
    await center.compare("a.syncthing.1.theirs.md");
    expect(center.refusal).toBeNull();
  });

  it("finishes a prepared choice as prepared, and drops it with the comparison's revision", async () => {
    const { center } = setup();
    const prepared = compareOf("rev-1", info(), { pending_finishable: true, pending_resolution: { kind: "theirs" } });
    core.compares.push(prepared, compareOf("rev-3"));
    core.outcomes.push(applied());
    await center.showConflict("a.syncthing.1.theirs.md");
    await center.discard();
    expect(core.calls.at(-1)).toEqual({
      name: "discard",
      args: { instance: "1", id: "a.syncthing.1.theirs.md", revision: "rev-1", resolution: { kind: "theirs" } },
    });
    expect(center.current?.revision).toBe("rev-3");

    core.compares.push(prepared);
    await center.compare("a.syncthing.1.theirs.md");
    await center.finish();
    expect(chosen().at(-1)).toMatchObject({ revision: "rev-1", resolution: { kind: "theirs" }, preparedOnly: true });
  });
});

describe("the writer's typed text of a save's own copy", () => {
  it("is mine for the copy the save kept, by the copy's file name, and for no other", async () => {
    const { center } = setup();
    const ours = info({ id: "a--d1--20240501T101500.theirs.md", source: "vorin" });
    center.rememberTyped(".vorin/conflicts/a--d1--20240501T101500.theirs.md", "What I typed.");
    expect(center.typedFor(ours.id)).toBe("What I typed.");
    expect(center.typedFor("a.syncthing.1.theirs.md")).toBeUndefined();
    core.list = listOf(ours);
    core.compares.push(compareOf("rev-1", ours));
    core.outcomes.push(applied());
    await center.showConflict(ours.id);
    const { resolutionFor } = await import("$features/conflicts/conflict-choice");
    await center.choose(resolutionFor("mine", center.current!, center.typedFor(ours.id)));
    expect(chosen()[0]).toMatchObject({ revision: "rev-1", resolution: { kind: "merged", text: "What I typed." } });
    // A closed project forgets it.
    center.reset();
    expect(center.typedFor(ours.id)).toBeUndefined();
  });
});

describe("the list", () => {
  it("follows arrivals of the opening it was read from; another opening's list is read anew; acknowledging answers the list", async () => {
    const { center } = setup();
    await center.refresh();
    expect(center.count).toBe(1);
    center.arrival({ list: { ...listOf(info(), info({ id: "b.theirs.md" })), instance: "2" }, fresh: [] });
    expect(center.count).toBe(1);
    expect(core.calls.map((c) => c.name)).toEqual(["list", "list"]);
    center.arrival({ list: listOf(info(), info({ id: "b.theirs.md" })), fresh: [info({ id: "b.theirs.md" })] });
    expect(center.count).toBe(2);
    core.list = listOf(info({ notice_unread: undefined }));
    await center.acknowledge("a.syncthing.1.theirs.md");
    expect(core.calls.at(-1)).toEqual({ name: "acknowledge", args: { instance: "1", id: "a.syncthing.1.theirs.md" } });
    expect(center.count).toBe(1);
  });
});

describe("refusal reasons in words", () => {
  it("every reason has its own text", () => {
    const texts = REFUSAL_REASON_VALUES.map((r) => refusalText(r));
    for (const [i, text] of texts.entries()) expect(text).not.toContain(REFUSAL_REASON_VALUES[i]);
    expect(new Set(texts).size).toBe(texts.length);
  });
});

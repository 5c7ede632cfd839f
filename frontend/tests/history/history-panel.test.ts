import { describe, expect, it } from "vitest";
import { HistoryPanel, type HistoryBackend, type HistoryDesk } from "$features/history/history-panel.svelte";
import type { Diff, RestoreResult } from "$shared/records";
import { version as versionOf } from "../support/versions";

const version = (id: string) => versionOf({ id, reason: "idle" });

const diffOf = (text: string): Diff => ({ ops: [{ kind: "equal", text }], inserted: { words: 0, chars: 0 }, deleted: { words: 0, chars: 0 } });

function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

function setup(over: { backend?: Partial<HistoryBackend>; desk?: Partial<HistoryDesk> } = {}) {
  const calls: string[] = [];
  const failures: unknown[] = [];
  const restoredResults: RestoreResult[] = [];
  let versions = [version("v2"), version("v1")];
  const backend: HistoryBackend = {
    status: async () => ({ enabled: true, location: "project", git_dir: ".git", pending: false, last: null, error: null }),
    list: async (id) => (calls.push(`list ${id}`), versions),
    changes: async (v) => (calls.push(`changes ${v}`), [{ id: "d1", title: "One", path: "a.md", then: null, now: { words: 1, chars: 3 } }]),
    snapshot: async (title) => {
      calls.push(`snapshot ${title}`);
      const made = { ...version("v3"), kind: "snapshot" as const, title };
      versions = [made, ...versions];
      return made;
    },
    compare: async (id, from, g) => (calls.push(`compare ${id} ${from} ${g}`), diffOf(`${id}@${from}/${g}`)),
    restore: async (v, id) => {
      calls.push(`restore ${v} ${id}`);
      return { checkpoint: null, version: version("v4"), changed: [], tree: { roots: [], trash: [] } as unknown as RestoreResult["tree"] };
    },
    ...over.backend,
  };
  const desk: HistoryDesk = {
    saveText: async () => (calls.push("save"), true),
    confirmRestore: async () => (calls.push("confirm"), true),
    restored: (r) => restoredResults.push(r),
    fail: (e) => failures.push(e),
    ...over.desk,
  };
  return { panel: new HistoryPanel(backend, desk), calls, failures, restoredResults };
}

describe("the History view", () => {
  it("lists a document's versions and compares the chosen one with the present", async () => {
    const { panel, calls } = setup();
    await panel.show({ id: "d1", title: "One" });
    expect(panel.scope).toBe("doc");
    expect(panel.versions.map((v) => v.id)).toEqual(["v2", "v1"]);
    await panel.select(panel.versions[1]);
    expect(panel.diff).toEqual(diffOf("d1@v1/word"));
    await panel.setGranularity("char");
    expect(panel.diff).toEqual(diffOf("d1@v1/char"));
    expect(calls).toEqual(["list d1", "compare d1 v1 word", "compare d1 v1 char"]);
  });

  it("in the project's list shows what a version changed, and compares a document picked from it", async () => {
    const { panel, calls } = setup();
    await panel.show(null);
    await panel.select(panel.versions[0]);
    expect(panel.changes?.map((c) => c.id)).toEqual(["d1"]);
    expect(panel.diff).toBeNull();
    await panel.compareDoc({ id: "d1", title: "One" });
    expect(panel.diff).toEqual(diffOf("d1@v2/word"));
    expect(calls).toEqual(["list null", "changes v2", "compare d1 v2 word"]);
  });

  it("keeps only the newest comparison when answers come out of order", async () => {
    const slow = deferred<Diff>();
    let first = true;
    const { panel } = setup({
      backend: {
        compare: async (_id, _from, g) => {
          if (first) {
            first = false;
            return slow.promise;
          }
          return diffOf(g);
        },
      },
    });
    await panel.show({ id: "d1", title: "One" });
    const pending = panel.select(panel.versions[0]);
    await panel.setGranularity("char");
    slow.resolve(diffOf("word"));
    await pending;
    expect(panel.diff).toEqual(diffOf("char"));
  });

  it("saves the text, asks, restores and reads the list again; nothing happens when the writer declines", async () => {
    const declined = setup({ desk: { confirmRestore: async () => false } });
    await declined.panel.show({ id: "d1", title: "One" });
    await declined.panel.select(declined.panel.versions[1]);
    expect(await declined.panel.restore(false)).toBe(false);
    expect(declined.calls.some((c) => c.startsWith("restore"))).toBe(false);

    const { panel, calls, restoredResults } = setup();
    await panel.show({ id: "d1", title: "One" });
    await panel.select(panel.versions[1]);
    calls.length = 0;
    expect(await panel.restore(false)).toBe(true);
    expect(calls.slice(0, 3)).toEqual(["confirm", "save", "restore v1 d1"]);
    expect(calls).toContain("list d1");
    expect(restoredResults).toHaveLength(1);
    // The chosen version stays chosen and is compared again with the restored present.
    expect(panel.selected?.id).toBe("v1");
    expect(calls.at(-1)).toBe("compare d1 v1 word");

    calls.length = 0;
    expect(await panel.restore(true)).toBe(true);
    expect(calls).toContain("restore v1 null");
  });

  it("restores nothing when the open text could not be saved", async () => {
    const { panel, calls } = setup({ desk: { saveText: async () => false } });
    await panel.show({ id: "d1", title: "One" });
    await panel.select(panel.versions[0]);
    expect(await panel.restore(false)).toBe(false);
    expect(await panel.snapshot("x")).toBeNull();
    expect(calls.some((c) => c.startsWith("restore") || c.startsWith("snapshot"))).toBe(false);
  });

  it("takes a snapshot with its title (none when blank) and shows it first", async () => {
    const { panel, calls } = setup();
    await panel.show(null);
    await panel.snapshot("  Draft two ");
    await panel.snapshot("   ");
    expect(calls.filter((c) => c.startsWith("snapshot"))).toEqual(["snapshot Draft two", "snapshot null"]);
    expect(panel.versions[0].kind).toBe("snapshot");
  });

  it("reports a failure and keeps the view usable", async () => {
    const { panel, failures } = setup({
      backend: {
        list: async () => {
          throw new Error("history is not available");
        },
      },
    });
    await panel.show(null);
    expect(failures).toHaveLength(1);
    expect(panel.loading).toBe(false);
    expect(panel.versions).toEqual([]);
  });

  it("says why the history keeps no versions instead of listing them", async () => {
    const { panel, calls } = setup({
      backend: {
        status: async () => ({ enabled: false, location: null, git_dir: null, pending: false, last: null, error: "history is not set up" }),
      },
    });
    await panel.show(null);
    expect(panel.unavailable).toBe("history is not set up");
    expect(calls).toEqual([]);
    expect(panel.loading).toBe(false);
  });

  it("drops the chosen version when it is no longer listed, and reads nothing while hidden", async () => {
    const { panel, calls } = setup();
    await panel.show({ id: "d1", title: "One" });
    await panel.select(panel.versions[0]);
    panel.hide();
    calls.length = 0;
    await panel.refresh();
    expect(calls).toEqual([]);
    expect(panel.selected).toBeNull();
  });
});

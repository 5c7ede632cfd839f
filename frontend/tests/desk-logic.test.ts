import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { creationPoint, dropTarget, stepTarget, visibleRows, withDocCounts } from "../src/lib/binder-ops";
import { BlurCheckpoint, runClose, singleFlight } from "../src/lib/window-life";
import { ConflictNotices } from "../src/lib/conflict-notices";
import { MetaQueue } from "../src/lib/meta-queue";
import { shortcutFor } from "../src/lib/shortcuts";
import type { BinderNode, BinderTree, ConflictInfo, DocMeta } from "../src/lib/records";

function n(id: string, children?: BinderNode[], words = 0): BinderNode {
  return {
    id, kind: children ? "folder" : "doc", title: id, path: id, label: null, status: null, trashed_from: null,
    counts: { words, chars: words * 5 }, synopsis: null, keywords: [], meta: {}, doc_type: null, compile: true,
    children: children ?? [],
  };
}

// root: A(a1, a2, a3), B(b1), c ; trash: t
function tree(): BinderTree {
  return {
    manuscript: n("root", [n("A", [n("a1", undefined, 10), n("a2", undefined, 20), n("a3")]), n("B", [n("b1", undefined, 5)], 5), n("c")]),
    trash: [n("t")],
  };
}

describe("drop targets", () => {
  it.each([
    ["before a sibling further down", "a1", "a3", "before", { parent: "A", index: 1 }],
    ["after the last sibling", "a1", "a3", "after", { parent: "A", index: 2 }],
    ["up before the first", "a3", "a1", "before", { parent: "A", index: 0 }],
    ["into another folder", "a2", "B", "inside", { parent: "B", index: 1 }],
    ["after a folder, at the root", "a2", "B", "after", { parent: "root", index: 2 }],
    ["into the root itself", "a1", "root", "inside", { parent: "root", index: 3 }],
    ["the last root child onto the root", "c", "root", "inside", null],
    ["where it already is", "a2", "a1", "after", null],
    ["onto itself", "a2", "a2", "before", null],
    ["a folder into its own child", "A", "a1", "before", null],
    ["a folder into itself", "A", "A", "inside", null],
    ["inside a document", "a1", "c", "inside", null],
    ["the root", "root", "B", "inside", null],
    ["into the trash", "a1", "t", "before", null],
    ["out of the trash", "t", "B", "inside", null],
  ] as const)("%s", (_name, dragged, over, zone, want) => {
    expect(dropTarget(tree(), dragged, over, zone)).toEqual(want);
  });

  it.each([
    ["a2", -1, { parent: "A", index: 0 }],
    ["a2", 1, { parent: "A", index: 2 }],
    ["a1", -1, null],
    ["c", 1, null],
    ["t", -1, null],
  ] as const)("step of %s by %i", (id, delta, want) => {
    expect(stepTarget(tree(), id, delta)).toEqual(want);
  });
});

describe("binder tree", () => {
  it("shows the rows of open folders only", () => {
    const rows = visibleRows(tree().manuscript.children, new Set(["A"]), false, "root");
    expect(rows.map((r) => [r.node.id, r.depth])).toEqual([["A", 0], ["a1", 1], ["a2", 1], ["a3", 1], ["B", 0], ["c", 0]]);
  });

  it("updates a document's counts and its folders' sums", () => {
    const before = tree();
    const next = withDocCounts(before, "a2", { words: 50, chars: 250 });
    const A = next.manuscript.children[0];
    expect(A.children[1].counts).toEqual({ words: 50, chars: 250 });
    expect(A.counts).toEqual({ words: 60, chars: 300 });
    expect(next.manuscript.counts).toEqual({ words: 65, chars: 325 });
    expect(next.manuscript.children[1]).toBe(before.manuscript.children[1]);
    expect(before.manuscript.children[0].children[1].counts.words).toBe(20);
  });

  it.each([
    [null, { parent: "root" }],
    ["a1", { parent: "A", index: 1 }],
    ["B", { parent: "B" }],
    ["t", { parent: "root" }],
  ] as const)("a new scene next to %s", (current, want) => {
    expect(creationPoint(tree(), current)).toEqual(want);
  });
});

describe("closing the window", () => {
  function steps(editorsClose: boolean) {
    const order: string[] = [];
    return {
      order,
      steps: {
        blurActive: () => order.push("blur"),
        settleMeta: async () => void order.push("meta"),
        closeEditors: async () => (order.push("editors"), editorsClose),
        hooks: [() => void order.push("hook")],
        destroy: async () => void order.push("destroy"),
      },
    };
  }

  it("settles everything, then destroys the window", async () => {
    const { order, steps: s } = steps(true);
    expect(await runClose(s)).toBe(true);
    expect(order).toEqual(["blur", "meta", "editors", "hook", "destroy"]);
  });

  it("stays open when an editor refuses or a step fails", async () => {
    const { order, steps: s } = steps(false);
    expect(await runClose(s)).toBe(false);
    expect(order).toEqual(["blur", "meta", "editors"]);
    const failing = steps(true);
    failing.steps.settleMeta = async () => {
      throw new Error("no");
    };
    expect(await runClose(failing.steps)).toBe(false);
    expect(failing.order).not.toContain("destroy");
  });

  it("runs one close at a time", async () => {
    let runs = 0;
    const close = singleFlight(async () => (runs++, true));
    await Promise.all([close(), close()]);
    expect(runs).toBe(1);
  });
});

describe("timers", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks for a blur checkpoint after a minute away, not after coming back", async () => {
    const checkpoint = vi.fn(async () => null);
    const flushEditors = vi.fn(async () => {});
    let open = true;
    const blur = new BlurCheckpoint({ flushEditors, checkpoint, projectOpen: () => open });
    blur.blurred();
    expect(flushEditors).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(30_000);
    blur.focused();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).not.toHaveBeenCalled();
    blur.blurred();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).toHaveBeenCalledTimes(1);
    blur.blurred();
    open = false;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).toHaveBeenCalledTimes(1);
  });

  it("writes a failed checkpoint to the console only", async () => {
    const err = vi.spyOn(console, "error").mockImplementation(() => {});
    const blur = new BlurCheckpoint({ flushEditors: async () => {}, checkpoint: async () => Promise.reject(new Error("x")), projectOpen: () => true });
    blur.blurred();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(err).toHaveBeenCalledWith("[vorin] blur checkpoint", expect.any(Error));
    err.mockRestore();
  });

  const info = (id: string, path: string): ConflictInfo => ({
    id, path, doc_id: "d", title: "Scene", kind: "doc", source: "vorin", found_at: "2026-01-01T00:00:00Z",
  });

  it("shows one notice per conflict, none for one an editor shows itself", async () => {
    const shown: string[] = [];
    const notices = new ConflictNotices({ show: (i) => shown.push(i.id), graceMs: 500 });
    notices.syncConflict([info("c1", "x.md"), info("c2", "mine.theirs.md")]);
    notices.arrival({ list: { instance: "i", sequence: 1, conflicts: [] }, fresh: [info("c1", "x.md"), info("c2", "mine.theirs.md")] });
    notices.claim("mine.theirs.md");
    await vi.advanceTimersByTimeAsync(500);
    notices.syncConflict([info("c1", "x.md")]);
    await vi.advanceTimersByTimeAsync(500);
    expect(shown).toEqual(["c1"]);
  });

  it("knows a save's own conflict copy listed under the document's path by its file name", async () => {
    const shown: string[] = [];
    const notices = new ConflictNotices({ show: (i) => shown.push(i.id), graceMs: 500 });
    const copy = info("Scene.d.17.theirs.md", "manuscript/Scene.md");
    const other = info("Scene (conflicted copy).md", "manuscript/Scene.md");
    notices.syncConflict([copy, other]);
    notices.claim(".vorin/conflicts/Scene.d.17.theirs.md");
    notices.arrival({ list: { instance: "i", sequence: 2, conflicts: [] }, fresh: [copy] });
    await vi.advanceTimersByTimeAsync(500);
    expect(shown).toEqual(["Scene (conflicted copy).md"]);
  });

  it("merges metadata edits of a node and settles them", async () => {
    const sent: unknown[] = [];
    let release: () => void = () => {};
    const q = new MetaQueue({
      send: (id, patch) => {
        sent.push([id, patch]);
        return new Promise<DocMeta>((r) => (release = () => r({ id } as DocMeta)));
      },
    });
    void q.edit("a", { label: "x" });
    void q.edit("a", { status: "draft" });
    void q.edit("a", { label: null });
    const settled = q.settle();
    release();
    await vi.advanceTimersByTimeAsync(0);
    release();
    await settled;
    expect(sent).toEqual([
      ["a", { label: "x" }],
      ["a", { status: "draft", label: null }],
    ]);
    expect(q.idle).toBe(true);
  });
});

describe("shortcuts", () => {
  const k = (key: string, mods: Partial<{ ctrlKey: boolean; altKey: boolean; shiftKey: boolean }> = {}) =>
    shortcutFor({ key, ctrlKey: false, altKey: false, shiftKey: false, ...mods });
  it.each([
    [k("s", { ctrlKey: true }), "save"],
    [k("F11"), "focus"],
    [k("\\", { ctrlKey: true }), "binder"],
    [k("I", { ctrlKey: true, altKey: true, shiftKey: false }), "inspector"],
    [k("n", { ctrlKey: true }), "newDoc"],
    [k("N", { ctrlKey: true, shiftKey: true }), "newFolder"],
    [k("s"), null],
  ])("%s", (got, want) => expect(got).toBe(want));
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Autosave, type AutosaveDeps } from "$features/editor/autosave";
import type { WriteResult } from "$shared/records";

const counts = { words: 1, chars: 1 };

function setup(answers: Array<WriteResult | Error>, extra: Partial<AutosaveDeps> = {}) {
  const writes: Array<[string, string]> = [];
  const recovered: string[] = [];
  const deps: AutosaveDeps = {
    write: vi.fn(async (body: string, base: string) => {
      writes.push([body, base]);
      const next = answers.shift() ?? { kind: "written", hash: "h:" + body, counts };
      if (next instanceof Error) throw next;
      return next;
    }),
    recover: vi.fn(async (body: string) => {
      recovered.push(body);
      return ".vorin/recovery/a.md";
    }),
    delayMs: 1000,
    retryMs: 2000,
    ...extra,
  };
  return { save: new Autosave(deps, "start", "h0"), writes, recovered };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("autosave", () => {
  it("saves after a pause, naming the hash each save replaces", async () => {
    const { save, writes } = setup([]);
    save.edit("one");
    save.edit("one two");
    await vi.advanceTimersByTimeAsync(999);
    expect(writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    save.edit("one two three");
    await vi.advanceTimersByTimeAsync(1000);
    expect(writes).toEqual([
      ["one two", "h0"],
      ["one two three", "h:one two"],
    ]);
    expect(save.state.kind).toBe("saved");
    expect(save.canClose()).toBe(true);
  });

  it("saves typing that arrived during a save right after it", async () => {
    let finish: (r: WriteResult) => void = () => {};
    const { save, writes } = setup([], {
      write: (body, base) => {
        writes.push([body, base]);
        return new Promise<WriteResult>((r) => (finish = r));
      },
    });
    save.edit("a");
    const flushed = save.flush();
    save.edit("ab");
    finish({ kind: "written", hash: "ha", counts });
    await vi.advanceTimersByTimeAsync(0);
    finish({ kind: "written", hash: "hab", counts });
    await flushed;
    expect(writes).toEqual([
      ["a", "h0"],
      ["ab", "ha"],
    ]);
    expect(save.baseHash).toBe("hab");
  });

  it("stops on a conflict until the writer chooses, then saves over the disk text", async () => {
    const onConflict = vi.fn();
    const { save, writes } = setup([{ kind: "conflict", theirs_hash: "hd", saved_to: ".vorin/conflicts/a.theirs.md" }], { onConflict });
    save.edit("mine");
    await save.flush();
    expect(save.state).toMatchObject({ kind: "conflict", theirsHash: "hd", mine: "mine" });
    expect(onConflict).toHaveBeenCalledTimes(1);
    save.edit("mine, more");
    await vi.advanceTimersByTimeAsync(5000);
    expect(writes.length).toBe(1);
    expect(save.canClose()).toBe(false);
    await save.resolve("mine, more", "hd", "theirs");
    expect(writes[1]).toEqual(["mine, more", "hd"]);
    expect(save.state.kind).toBe("saved");
  });

  it("retries a busy file and keeps failed text in one recovery copy", async () => {
    const { save, writes, recovered } = setup([{ kind: "busy" }, new Error("disk full"), new Error("disk full")]);
    save.edit("text");
    await save.flush();
    expect(save.state.kind).toBe("busy");
    expect(save.canClose()).toBe(false);
    await vi.advanceTimersByTimeAsync(2000);
    expect(save.state).toMatchObject({ kind: "failed", message: "disk full", recoveredTo: ".vorin/recovery/a.md" });
    expect(save.canClose()).toBe(true);
    await vi.advanceTimersByTimeAsync(6000);
    expect(writes.length).toBe(3);
    expect(recovered).toEqual(["text"]);
    save.edit("text changed");
    expect(save.canClose()).toBe(false);
  });

  it("holds automatic saves but not explicit ones", async () => {
    let held = true;
    const { save, writes } = setup([], { isHeld: () => held });
    save.edit("x");
    await vi.advanceTimersByTimeAsync(5000);
    await save.flush(true);
    expect(writes).toEqual([]);
    held = false;
    await save.flush();
    expect(writes).toEqual([["x", "h0"]]);
  });

  it.each([
    ["the same hash", false, "h0", "same"],
    ["a clean editor", false, "h9", "reload"],
    ["unsaved typing", true, "h9", "keep"],
  ] as const)("tells what to do with an outside change: %s", (_n, typed, hash, verdict) => {
    const { save } = setup([]);
    if (typed) save.edit("typed");
    expect(save.externalChange(hash)).toBe(verdict);
  });

  it("takes a reloaded text as saved", () => {
    const { save } = setup([]);
    save.reload("new", "h1");
    expect([save.body, save.baseHash, save.dirty, save.state.kind]).toEqual(["new", "h1", false, "saved"]);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MetaQueue } from "$features/metadata/meta-queue";
import type { DocMeta } from "$shared/records";

describe("metadata queue", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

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

  it("keeps every custom field edited while a send is on its way", async () => {
    const sent: unknown[] = [];
    let release: () => void = () => {};
    const q = new MetaQueue({
      send: (id, patch) => {
        sent.push([id, patch]);
        return new Promise<DocMeta>((r) => (release = () => r({ id } as DocMeta)));
      },
    });
    void q.edit("a", { label: "x" });
    void q.edit("a", { meta: { pov: "mira1" } });
    void q.edit("a", { meta: { location: "Harbour" } });
    const settled = q.settle();
    release();
    await vi.advanceTimersByTimeAsync(0);
    release();
    await settled;
    expect(sent).toEqual([
      ["a", { label: "x" }],
      ["a", { meta: { pov: "mira1", location: "Harbour" } }],
    ]);
  });
});

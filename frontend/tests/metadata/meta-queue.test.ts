import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MetaQueue } from "$features/metadata/meta-queue";
import type { DocMeta, MetaPatch } from "$shared/records";

/** Queues the edits of node "a" while each send waits for its answer; the patches sent. */
async function sentFor(edits: MetaPatch[]): Promise<unknown[]> {
  const sent: unknown[] = [];
  let release: () => void = () => {};
  const q = new MetaQueue({
    send: (id, patch) => {
      sent.push([id, patch]);
      return new Promise<DocMeta>((r) => (release = () => r({ id } as DocMeta)));
    },
  });
  for (const edit of edits) void q.edit("a", edit);
  const settled = q.settle();
  release();
  await vi.advanceTimersByTimeAsync(0);
  release();
  await settled;
  expect(q.idle).toBe(true);
  return sent;
}

describe("metadata queue", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("merges metadata edits of a node and settles them", async () => {
    expect(await sentFor([{ label: "x" }, { status: "draft" }, { label: null }])).toEqual([
      ["a", { label: "x" }],
      ["a", { status: "draft", label: null }],
    ]);
  });

  it("keeps every custom field edited while a send is on its way", async () => {
    expect(await sentFor([{ label: "x" }, { meta: { pov: "mira1" } }, { meta: { location: "Harbour" } }])).toEqual([
      ["a", { label: "x" }],
      ["a", { meta: { pov: "mira1", location: "Harbour" } }],
    ]);
  });
});

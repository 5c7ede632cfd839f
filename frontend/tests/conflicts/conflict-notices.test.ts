import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConflictNotices } from "$features/conflicts/conflict-notices";
import type { ConflictInfo } from "$shared/records";

describe("conflict notices", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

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
});

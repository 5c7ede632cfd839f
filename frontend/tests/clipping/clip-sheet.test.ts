import { afterEach, describe, expect, it } from "vitest";
import type { ResearchItem, WebClipResult } from "$shared/records";
import { ClipJob, failureSentence, savedSentence, type WebClipSaved } from "$features/clipping/clip-job";
import { freshJobId } from "$shared/job-id";
import { dropFakeCore, fakeCore } from "../support/fake-core";

const item: ResearchItem = {
  path: "research/Ships.md",
  kind: "note",
  title: "Ships",
  id: "a1234567",
  bytes: 120,
  large: false,
  source: "https://example.org/ships",
  fetched: "2026-05-04T09:30:00+02:00",
};

function saved(images: number, skipped: number): WebClipSaved {
  return { kind: "saved", item, listing: { items: [item] }, images, images_skipped: skipped };
}

afterEach(dropFakeCore);

describe("clip sheet", () => {
  it("clips each page under a fresh job id and cancels the one running", async () => {
    let finish: (r: WebClipResult) => void = () => {};
    const core = fakeCore({
      web_clip: () => new Promise<WebClipResult>((done) => (finish = done)),
      web_clip_cancel: () => null,
    });
    const job = new ClipJob();
    const first = job.clipPage("https://example.org/a", true);
    await Promise.resolve();
    expect(job.running).not.toBeNull();
    await job.cancel();
    finish({ kind: "failed", reason: "cancelled", detail: null });
    expect(await first).toEqual({ kind: "failed", reason: "cancelled", detail: null });
    expect(job.running).toBeNull();

    const second = job.clipPage("https://example.org/b", false);
    await Promise.resolve();
    finish(saved(0, 0));
    await second;

    const clips = core.calls.filter((c) => c.cmd === "web_clip");
    expect(clips.map((c) => [c.args.url, c.args.images])).toEqual([
      ["https://example.org/a", true],
      ["https://example.org/b", false],
    ]);
    expect(clips[0].args.job).not.toBe(clips[1].args.job);
    expect(core.calls.find((c) => c.cmd === "web_clip_cancel")?.args).toEqual({ job: clips[0].args.job });
    await job.cancel(); // nothing runs: no call
    expect(core.calls.filter((c) => c.cmd === "web_clip_cancel")).toHaveLength(1);
  });

  it("job ids stay unsigned 32-bit and never repeat in a row", () => {
    const a = freshJobId();
    const b = freshJobId();
    expect(b).not.toBe(a);
    for (const id of [a, b]) expect(id >= 0 && id <= 0xffff_ffff && Number.isInteger(id)).toBe(true);
  });

  it("clips pasted text with its title and optional address", async () => {
    const core = fakeCore({ web_clip_text: () => saved(0, 0) });
    expect((await new ClipJob().clipText("", "Notes", "Some text")).kind).toBe("saved");
    expect(core.calls).toEqual([{ cmd: "web_clip_text", args: { url: "", title: "Notes", text: "Some text" } }]);
  });

  it("says in one sentence why a clip failed, with its detail", () => {
    const reasons = ["bad_url", "offline", "timeout", "tls", "http", "too_large", "unsupported", "redirect", "no_article", "cancelled"] as const;
    const sentences = reasons.map((r) => failureSentence(r, null));
    expect(new Set(sentences).size).toBe(reasons.length);
    for (const s of sentences) expect(s).not.toMatch(/^clip\./);
    expect(failureSentence("http", "404")).toMatch(/\(404\)$/);
    expect(failureSentence("unsupported", "application/json")).toContain("application/json");
  });

  it("counts the pictures kept and left out of a saved page", () => {
    expect(savedSentence(saved(0, 0))).not.toMatch(/pictures/);
    const text = savedSentence(saved(3, 2));
    expect(text).toContain("3");
    expect(text).toContain("2");
  });
});

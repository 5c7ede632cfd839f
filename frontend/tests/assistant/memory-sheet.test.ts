import { beforeEach, describe, expect, it } from "vitest";
import { fakeCore } from "../support/fake-core";
import { buildable, memorySheet } from "$features/assistant/memory-sheet.svelte";
import type { AiMemoryEstimate, AiMemoryStatus } from "$shared/records";

const model = { provider: "openai", model: "gpt-x" } as const;
const status: AiMemoryStatus = { scenes: 3, built: 1, changed: 1, stale: 1, missing: 1, model, built_at: "2026-01-02T10:00:00+00:00" };

function estimate(over: Partial<AiMemoryEstimate> = {}): AiMemoryEstimate {
  return {
    model,
    scope: "stale",
    scenes: 2,
    fresh: 1,
    input_tokens: 900,
    output_tokens: 400,
    book_tokens: 1300,
    context: 128000,
    fits: true,
    cost_usd: 0.011202,
    cloud: true,
    consent_needed: false,
    sends: ["scene_text", "scene_titles"],
    ...over,
  };
}

describe("the story memory sheet", () => {
  beforeEach(() => {
    memorySheet.status = null;
    memorySheet.estimate = null;
    memorySheet.built = null;
    memorySheet.problem = null;
    memorySheet.scope = "stale";
  });

  it("builds only what fits, is allowed and has scenes to build", () => {
    expect(buildable(estimate())).toBe(true);
    expect(buildable(estimate({ fits: false }))).toBe(false);
    expect(buildable(estimate({ consent_needed: true }))).toBe(false);
    expect(buildable(estimate({ scenes: 0 }))).toBe(false);
  });

  it("reads the status, estimates the chosen scope and allows what a build sends", async () => {
    let allowed = false;
    const core = fakeCore({
      ai_memory_status: () => status,
      ai_memory_estimate: (a) => estimate({ scope: a.scope as "all", consent_needed: !allowed }),
      ai_consent_grant: () => {
        allowed = true;
        return { provider: "openai", needed: false, granted: ["openai"] };
      },
    });
    await memorySheet.refresh();
    expect(memorySheet.status).toEqual(status);
    memorySheet.chooseScope("all");
    await memorySheet.estimateBuild(model);
    expect(memorySheet.estimate?.consent_needed).toBe(true);
    expect(await memorySheet.build()).toBeNull();
    await memorySheet.allow();
    expect(core.calls.slice(1).map((c) => [c.cmd, c.args])).toEqual([
      ["ai_memory_estimate", { model, scope: "all" }],
      ["ai_consent_grant", { provider: "openai", sends: ["scene_text", "scene_titles"] }],
      ["ai_memory_estimate", { model, scope: "all" }],
    ]);
    expect(memorySheet.estimate?.consent_needed).toBe(false);
  });

  it("builds with progress of its own job, cancels by id, and takes the new status", async () => {
    let finish: (v: unknown) => void = () => {};
    const core = fakeCore({
      ai_memory_build: () => new Promise((resolve) => (finish = resolve)),
      ai_memory_cancel: () => null,
    });
    memorySheet.estimate = estimate();
    const building = memorySheet.build();
    const job = memorySheet.job!;
    core.send("vorin://ai-memory-progress", { job, done: 1, total: 2, id: "s2" });
    expect(memorySheet.progress?.done).toBe(1);
    await memorySheet.cancel();
    expect(core.calls.at(-1)).toEqual({ cmd: "ai_memory_cancel", args: { job } });
    const after = { ...status, built: 2 };
    finish({ built: 1, fresh: 1, failed: [], stopped: null, cancelled: true, input_tokens: 0, output_tokens: 0, cached_tokens: 0, status: after });
    expect((await building)?.cancelled).toBe(true);
    expect(memorySheet.status).toEqual(after);
    expect(memorySheet.job).toBeNull();
    expect(core.listening()).toEqual([]);
  });

  it("keeps a failed step's words and the status it had; clearing answers the new status", async () => {
    memorySheet.status = status;
    fakeCore({
      ai_memory_build: () => {
        throw { kind: "invalid", message: "invalid request: ai_memory_build is not ready yet" };
      },
    });
    memorySheet.estimate = estimate();
    expect(await memorySheet.build()).toBeNull();
    expect(memorySheet.problem).toBe("invalid request: ai_memory_build is not ready yet");
    expect(memorySheet.status).toEqual(status);
    const cleared = { ...status, built: 0, changed: 0, stale: 0, missing: 3, model: null, built_at: null };
    fakeCore({ ai_memory_clear: () => cleared });
    await memorySheet.clear();
    expect(memorySheet.status).toEqual(cleared);
    expect(memorySheet.problem).toBeNull();
  });
});

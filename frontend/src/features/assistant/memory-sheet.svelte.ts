// The story memory of the open project: how many scenes have one and how many changed since,
// the estimate of building the stale ones (or all) with a model, the build itself with its
// progress and cancel, and clearing every memory. Each step answers the status anew.

import { call } from "$shared/backend";
import type {
  AiMemoryBuilt,
  AiMemoryEstimate,
  AiMemoryScope,
  AiMemoryStatus,
  AiModelRef,
} from "$shared/records";
import { AiJob, problemOf } from "./ai-job.svelte";

/** Whether the estimate lets the build go ahead as it stands. */
export function buildable(estimate: AiMemoryEstimate): boolean {
  return estimate.fits && !estimate.consent_needed && estimate.scenes > 0;
}

class MemorySheet {
  open = $state(false);
  status = $state<AiMemoryStatus | null>(null);
  scope = $state<AiMemoryScope>("stale");
  estimate = $state<AiMemoryEstimate | null>(null);
  built = $state<AiMemoryBuilt | null>(null);
  problem = $state<string | null>(null);
  busy = $state(false);
  private readonly running = new AiJob("vorin://ai-memory-progress");

  /** The id of the build going on; null when none. */
  get job(): number | null {
    return this.running.id;
  }

  get progress() {
    return this.running.progress;
  }

  show(): void {
    this.open = true;
    this.estimate = null;
    this.built = null;
    this.problem = null;
    void this.refresh();
  }

  hide(): void {
    this.open = false;
  }

  async refresh(): Promise<void> {
    await this.step(async () => {
      this.status = await call("ai_memory_status");
    });
  }

  chooseScope(scope: AiMemoryScope): void {
    this.scope = scope;
    this.estimate = null;
  }

  /** Estimates a build with `model`; nothing is sent. */
  async estimateBuild(model: AiModelRef): Promise<void> {
    await this.step(async () => {
      this.estimate = await call("ai_memory_estimate", { model, scope: this.scope });
    });
  }

  /** Allows the kinds of project data a build sends, then estimates again. */
  async allow(): Promise<void> {
    const estimate = this.estimate;
    if (!estimate) return;
    await this.step(async () => {
      await call("ai_consent_grant", { provider: estimate.model.provider, sends: estimate.sends });
    });
    if (!this.problem) await this.estimateBuild(estimate.model);
  }

  /** Builds the memories the estimate counted; progress comes as events of its job. */
  async build(): Promise<AiMemoryBuilt | null> {
    const estimate = this.estimate;
    if (!estimate || !buildable(estimate) || this.job !== null) return null;
    this.built = null;
    this.problem = null;
    try {
      const built = await this.running.run((job) => call("ai_memory_build", { model: estimate.model, scope: estimate.scope, job }));
      this.built = built;
      this.status = built.status;
      this.estimate = null;
      return built;
    } catch (e) {
      this.problem = problemOf(e);
      return null;
    }
  }

  async cancel(): Promise<void> {
    if (this.job === null) return;
    const job = this.job;
    await this.step(() => call("ai_memory_cancel", { job }));
  }

  /** Removes every scene memory (the dismissed codex names stay). */
  async clear(): Promise<void> {
    await this.step(async () => {
      this.status = await call("ai_memory_clear");
      this.estimate = null;
      this.built = null;
    });
  }

  private async step(work: () => Promise<unknown>): Promise<void> {
    this.busy = true;
    this.problem = null;
    try {
      await work();
    } catch (e) {
      this.problem = problemOf(e);
    } finally {
      this.busy = false;
    }
  }
}

export const memorySheet = new MemorySheet();

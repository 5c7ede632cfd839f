// Metadata edits from the inspector. Edits of one node are merged and sent in
// order, one request at a time per node; `settle` waits until everything sent
// so far is answered (the close steps use it).

import type { DocMeta, MetaPatch } from "$shared/records";

export interface MetaQueueDeps {
  send(id: string, patch: MetaPatch): Promise<DocMeta>;
  onSaved?(meta: DocMeta): void;
  onError?(id: string, error: unknown): void;
}

export class MetaQueue {
  private waiting = new Map<string, MetaPatch>();
  private running = new Map<string, Promise<void>>();
  constructor(private deps: MetaQueueDeps) {}

  /** Queues a patch; later keys win over earlier ones of the same node. */
  edit(id: string, patch: MetaPatch): Promise<void> {
    const waiting = this.waiting.get(id) ?? {};
    const meta = waiting.meta && patch.meta ? { ...waiting.meta, ...patch.meta } : (patch.meta ?? waiting.meta);
    this.waiting.set(id, { ...waiting, ...patch, ...(meta ? { meta } : {}) });
    return this.pump(id);
  }

  get idle(): boolean {
    return this.waiting.size === 0 && this.running.size === 0;
  }

  async settle(): Promise<void> {
    while (!this.idle) {
      for (const id of [...this.waiting.keys()]) void this.pump(id);
      await Promise.allSettled([...this.running.values()]);
    }
  }

  private pump(id: string): Promise<void> {
    const busy = this.running.get(id);
    if (busy) return busy.then(() => this.pump(id));
    const patch = this.waiting.get(id);
    if (!patch) return Promise.resolve();
    this.waiting.delete(id);
    const run = this.deps
      .send(id, patch)
      .then(
        (meta) => this.deps.onSaved?.(meta),
        (e) => this.deps.onError?.(id, e),
      )
      .finally(() => {
        this.running.delete(id);
      });
    this.running.set(id, run);
    return run;
  }
}

// One long assistant job at a time (a writing task, a memory build): it runs under a job id
// this page did not use before, which is what a cancel names, and follows the progress
// events of that job only while it runs.

import { isBackendError, listen } from "$shared/backend";
import { freshJobId } from "$shared/job-id";
import type { AiStepProgress } from "$shared/records";

export type AiJobEvent = "vorin://ai-task-progress" | "vorin://ai-memory-progress";

/** What a failed call says to the writer: the core's sentence. */
export function problemOf(e: unknown): string {
  return isBackendError(e) ? e.message : String(e);
}

export class AiJob {
  /** The id of the job running now; null when none runs. */
  id = $state<number | null>(null);
  /** Its last progress event; null until one came. */
  progress = $state<AiStepProgress | null>(null);

  constructor(private readonly event: AiJobEvent) {}

  /** Runs `work` under a fresh job id; answers what it answers. */
  async run<T>(work: (job: number) => Promise<T>): Promise<T> {
    const job = freshJobId();
    this.id = job;
    this.progress = null;
    const stop = listen(this.event, (p) => {
      if (p.job === job) this.progress = p;
    });
    try {
      return await work(job);
    } finally {
      stop();
      if (this.id === job) {
        this.id = null;
        this.progress = null;
      }
    }
  }
}

// The window's close steps and the checkpoint taken when the writer leaves
// the window for a while.

export interface CloseSteps {
  /** Takes the focus away from the element being edited (its change handlers run). */
  blurActive(): void;
  /** Settles pending metadata edits. */
  settleMeta(): Promise<void>;
  /** Closes every open editor; answers false when one refused (unsaved text). */
  closeEditors(): Promise<boolean>;
  /** Hooks run once everything is settled, just before the window goes. */
  hooks: ReadonlyArray<() => void | Promise<void>>;
  destroy(): Promise<void>;
}

/**
 * Runs the close steps in order. The window is destroyed only when every
 * editor closed; answers whether it was. A failing step keeps the window open.
 */
export async function runClose(steps: CloseSteps): Promise<boolean> {
  try {
    steps.blurActive();
    await steps.settleMeta();
    if (!(await steps.closeEditors())) return false;
  } catch (e) {
    console.error("[vorin] close stopped", e);
    return false;
  }
  for (const hook of steps.hooks) {
    try {
      await hook();
    } catch (e) {
      console.error("[vorin] close hook failed", e);
    }
  }
  await steps.destroy();
  return true;
}

/** One close at a time: a second request while the first runs joins it. */
export function singleFlight(run: () => Promise<boolean>): () => Promise<boolean> {
  let current: Promise<boolean> | null = null;
  return () => {
    current ??= run().finally(() => {
      current = null;
    });
    return current;
  };
}

export interface BlurDeps {
  flushEditors(): Promise<unknown>;
  projectOpen(): boolean;
  checkpoint(): Promise<unknown>;
  delayMs?: number;
}

/**
 * On blur: flush the editors and, with a project open, arm the timer whose end
 * asks for a checkpoint. Focus cancels it. Failures go to the console only.
 */
export class BlurCheckpoint {
  private timer: ReturnType<typeof setTimeout> | null = null;
  constructor(private deps: BlurDeps) {}

  blurred(): void {
    this.deps.flushEditors().catch((e) => console.error("[vorin] save on blur", e));
    if (!this.deps.projectOpen()) return;
    this.cancel();
    this.timer = setTimeout(() => {
      this.timer = null;
      if (!this.deps.projectOpen()) return;
      this.deps.checkpoint().catch((e) => console.error("[vorin] blur checkpoint", e));
    }, this.deps.delayMs ?? 60_000);
  }

  focused(): void {
    this.cancel();
  }

  get armed(): boolean {
    return this.timer !== null;
  }

  cancel(): void {
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
  }
}

// Hooks for end-to-end tests, on `window.__vorinTest`. They exist only in automation builds
// (VORIN_AUTOMATION, see vite.config.ts): elsewhere `import.meta.env.VORIN_AUTOMATION` is the
// constant false, every function below is a no-op and the bundle keeps none of their code.

export interface TestHook {
  /** Holds automatic saves (pause and blur) until released; Ctrl+S and closing still save. */
  holdAutosave(on: boolean): void;
  /** Releases the hold and saves what waited. */
  release(): Promise<void>;
  /** Answers the next native file dialogs with these paths instead of opening them. */
  answerDialogs(paths: Array<string | null>): void;
  /** Save state of the open editor ("saved", "dirty", "saving", "busy", "failed", "conflict") or null. */
  saveState(): string | null;
}

const hold = { on: false };
const dialogAnswers: Array<string | null> = [];

/** True while a test holds automatic saves. */
export function autosaveHeld(): boolean {
  return import.meta.env.VORIN_AUTOMATION && hold.on;
}

/** A queued dialog answer, or undefined when the real dialog should open. */
export function takeDialogAnswer(): string | null | undefined {
  if (!import.meta.env.VORIN_AUTOMATION) return undefined;
  return dialogAnswers.length > 0 ? dialogAnswers.shift() : undefined;
}

/** Puts the hook on the window; `release` saves what a hold kept back. */
export function installTestHook(release: () => Promise<void>, readSaveState: () => string | null): void {
  if (!import.meta.env.VORIN_AUTOMATION) return;
  const hook: TestHook = {
    holdAutosave(on: boolean) {
      hold.on = on;
      if (!on) void release();
    },
    async release() {
      hold.on = false;
      await release();
    },
    answerDialogs(paths) {
      dialogAnswers.push(...paths);
    },
    saveState: () => readSaveState(),
  };
  (window as unknown as { __vorinTest: TestHook }).__vorinTest = hook;
}

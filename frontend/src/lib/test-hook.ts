// Hooks for end-to-end tests. Present in every build; nothing changes unless a
// test calls them.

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
let releaseHandler: () => Promise<void> = async () => {};
let saveStateReader: () => string | null = () => null;

export function autosaveHeld(): boolean {
  return hold.on;
}

/** A queued dialog answer, or undefined when the real dialog should open. */
export function takeDialogAnswer(): string | null | undefined {
  return dialogAnswers.length > 0 ? dialogAnswers.shift() : undefined;
}

export function installTestHook(onRelease: () => Promise<void>, readSaveState: () => string | null): void {
  releaseHandler = onRelease;
  saveStateReader = readSaveState;
  const hook: TestHook = {
    holdAutosave(on: boolean) {
      hold.on = on;
      if (!on) void releaseHandler();
    },
    async release() {
      hold.on = false;
      await releaseHandler();
    },
    answerDialogs(paths) {
      dialogAnswers.push(...paths);
    },
    saveState: () => saveStateReader(),
  };
  (window as unknown as { __vorinTest: TestHook }).__vorinTest = hook;
}

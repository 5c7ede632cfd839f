// Saves one open document while the writer types: after a short pause, on
// blur, on Ctrl+S and before closing. Every save names the hash of the text it
// replaces, so a file changed elsewhere is never overwritten: the core answers
// `conflict` and the writer decides. A save that fails keeps the text in a
// recovery copy.

import type { Counts, WriteResult } from "$shared/records";
import { BackendError, toBackendError } from "$shared/backend";

export type SaveState =
  | { kind: "saved" }
  | { kind: "dirty" }
  | { kind: "saving" }
  | { kind: "busy" }
  | { kind: "failed"; message: string; recoveredTo: string | null }
  | { kind: "conflict"; theirsHash: string; savedTo: string; mine: string };

export interface AutosaveDeps {
  write(body: string, baseHash: string): Promise<WriteResult>;
  /** Keeps the text in a recovery copy; answers where. */
  recover(body: string): Promise<string>;
  onState?(state: SaveState): void;
  onWritten?(hash: string, counts: Counts): void;
  onConflict?(state: Extract<SaveState, { kind: "conflict" }>): void;
  /** True while automatic saves are held (end-to-end tests). */
  isHeld?(): boolean;
  delayMs?: number;
  retryMs?: number;
}

export type ExternalVerdict = "same" | "reload" | "keep";

export class Autosave {
  private deps: AutosaveDeps;
  private text: string;
  private savedText: string;
  private base: string;
  private st: SaveState = { kind: "saved" };
  private timer: ReturnType<typeof setTimeout> | null = null;
  private inflight: Promise<void> | null = null;
  private recoveredText: string | null = null;
  private recoveredTo: string | null = null;
  private disposed = false;

  constructor(deps: AutosaveDeps, body: string, baseHash: string) {
    this.deps = deps;
    this.text = body;
    this.savedText = body;
    this.base = baseHash;
  }

  get state(): SaveState {
    return this.st;
  }
  get baseHash(): string {
    return this.base;
  }
  get body(): string {
    return this.text;
  }
  get dirty(): boolean {
    return this.text !== this.savedText;
  }

  /** The writer changed the text. */
  edit(body: string): void {
    this.text = body;
    if (this.st.kind === "conflict") {
      this.setState({ ...this.st, mine: body });
      return;
    }
    if (this.inflight) return; // the running save reschedules when it ends
    if (!this.dirty) {
      this.cancelTimer();
      if (this.st.kind !== "saved") this.setState({ kind: "saved" });
      return;
    }
    if (this.st.kind === "saved") this.setState({ kind: "dirty" });
    this.schedule(this.deps.delayMs ?? 1200);
  }

  /**
   * Saves now when there is anything to save. Automatic saves (timer, blur)
   * pass `auto`; they wait while saves are held.
   */
  async flush(auto = false): Promise<SaveState> {
    if (auto && this.deps.isHeld?.()) return this.st;
    this.cancelTimer();
    for (let round = 0; round < 4; round++) {
      if (this.inflight) {
        await this.inflight;
        continue;
      }
      if (this.st.kind === "conflict" || this.disposed) break;
      if (!this.dirty) {
        if (this.st.kind !== "saved") this.setState({ kind: "saved" });
        break;
      }
      await this.runSave();
      if (this.st.kind !== "saved" && this.st.kind !== "dirty") break;
    }
    return this.st;
  }

  /** Whether the editor can go away without losing a word. */
  canClose(): boolean {
    if (!this.dirty && this.st.kind !== "conflict") return true;
    return this.st.kind === "failed" && this.recoveredText === this.text && this.recoveredTo !== null;
  }

  /** Verdict on a change of the file made elsewhere, given the new hash. */
  externalChange(hash: string): ExternalVerdict {
    if (hash === this.base && !this.inflight) return "same";
    if (!this.dirty && !this.inflight && this.st.kind !== "conflict") return "reload";
    return "keep";
  }

  /** Takes a text read from disk as the saved state (reload, or "keep theirs"). */
  reload(body: string, hash: string): void {
    this.cancelTimer();
    this.text = body;
    this.savedText = body;
    this.base = hash;
    this.setState({ kind: "saved" });
  }

  /**
   * Ends a conflict by saving `body` over the disk text whose hash is
   * `diskHash` ("keep mine", "keep both").
   */
  async resolve(body: string, diskHash: string, diskBody: string): Promise<SaveState> {
    this.cancelTimer();
    this.base = diskHash;
    this.savedText = diskBody;
    this.text = body;
    this.setState(this.dirty ? { kind: "dirty" } : { kind: "saved" });
    return this.flush();
  }

  dispose(): void {
    this.disposed = true;
    this.cancelTimer();
  }

  private setState(s: SaveState): void {
    this.st = s;
    this.deps.onState?.(s);
  }

  private cancelTimer(): void {
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
  }

  private schedule(ms: number): void {
    if (this.disposed) return;
    this.cancelTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      if (this.deps.isHeld?.()) return; // released holds flush explicitly
      void this.flush(true);
    }, ms);
  }

  private runSave(): Promise<void> {
    const run = this.saveOnce().finally(() => {
      this.inflight = null;
    });
    this.inflight = run;
    return run;
  }

  private async saveOnce(): Promise<void> {
    const body = this.text;
    const base = this.base;
    this.setState({ kind: "saving" });
    let result: WriteResult;
    try {
      result = await this.deps.write(body, base);
    } catch (e) {
      await this.failed(body, toBackendError("doc_write", e));
      return;
    }
    if (this.disposed) return;
    switch (result.kind) {
      case "written":
        this.base = result.hash;
        this.savedText = body;
        this.recoveredText = null;
        this.recoveredTo = null;
        this.deps.onWritten?.(result.hash, result.counts);
        if (this.dirty) {
          this.setState({ kind: "dirty" });
          this.schedule(this.deps.delayMs ?? 1200);
        } else {
          this.setState({ kind: "saved" });
        }
        return;
      case "busy":
        this.setState({ kind: "busy" });
        this.schedule(this.deps.retryMs ?? 3000);
        return;
      case "conflict": {
        const state = { kind: "conflict" as const, theirsHash: result.theirs_hash, savedTo: result.saved_to, mine: this.text };
        this.setState(state);
        this.deps.onConflict?.(state);
        return;
      }
    }
  }

  private async failed(body: string, err: BackendError): Promise<void> {
    if (this.recoveredText !== body) {
      try {
        this.recoveredTo = await this.deps.recover(body);
        this.recoveredText = body;
      } catch (e) {
        console.error("[vorin] recovery copy not saved", e);
        this.recoveredTo = null;
        this.recoveredText = null;
      }
    }
    if (this.disposed) return;
    this.setState({ kind: "failed", message: err.message, recoveredTo: this.recoveredTo });
    this.schedule((this.deps.retryMs ?? 3000) * 3);
  }
}

// One notice per sync conflict. The core reports a conflict twice (a
// "sync-conflict" list and a "conflict-arrival" with the fresh entries), and a
// save that met a conflict is already shown in its own dialog: the notices
// here are deduplicated by conflict, and those an editor claimed are dropped.

import type { ConflictArrival, ConflictInfo } from "./records";

export interface ConflictNoticeDeps {
  show(info: ConflictInfo): void;
  /** How long a notice waits for an editor to claim its conflict. */
  graceMs?: number;
}

export class ConflictNotices {
  private seen = new Set<string>();
  private claimed = new Set<string>();
  private pending = new Map<string, ReturnType<typeof setTimeout>>();
  constructor(private deps: ConflictNoticeDeps) {}

  syncConflict(list: readonly ConflictInfo[]): void {
    for (const info of list) this.offer(info);
  }

  arrival(arrival: ConflictArrival): void {
    for (const info of arrival.fresh) this.offer(info);
  }

  /** An editor shows this conflict copy itself (its save met a conflict). */
  claim(path: string): void {
    this.claimed.add(path);
    for (const [key, timer] of this.pending) {
      if (key.endsWith("\u0000" + path)) {
        clearTimeout(timer);
        this.pending.delete(key);
      }
    }
  }

  reset(): void {
    for (const timer of this.pending.values()) clearTimeout(timer);
    this.pending.clear();
    this.seen.clear();
    this.claimed.clear();
  }

  private offer(info: ConflictInfo): void {
    if (this.seen.has(info.id) || this.seen.has("path:" + info.path)) return;
    this.seen.add(info.id);
    this.seen.add("path:" + info.path);
    if (this.claimed.has(info.path)) return;
    const key = info.id + "\u0000" + info.path;
    this.pending.set(
      key,
      setTimeout(() => {
        this.pending.delete(key);
        if (!this.claimed.has(info.path)) this.deps.show(info);
      }, this.deps.graceMs ?? 600),
    );
  }
}

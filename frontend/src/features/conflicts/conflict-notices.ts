// One notice per sync conflict. The core reports a conflict twice (a
// "sync-conflict" list and a "conflict-arrival" with the fresh entries), and a
// save that met a conflict is already shown in its own dialog: the notices
// here are deduplicated by conflict, and those an editor claimed are dropped.

import type { ConflictArrival, ConflictInfo } from "$shared/records";

export interface ConflictNoticeDeps {
  show(info: ConflictInfo): void;
  /** How long a notice waits for an editor to claim its conflict. */
  graceMs?: number;
}

export class ConflictNotices {
  private seen = new Set<string>();
  private claimedPaths = new Set<string>();
  private claimedNames = new Set<string>();
  private pending = new Map<string, { info: ConflictInfo; timer: ReturnType<typeof setTimeout> }>();
  constructor(private deps: ConflictNoticeDeps) {}

  syncConflict(list: readonly ConflictInfo[]): void {
    for (const info of list) this.offer(info);
  }

  arrival(arrival: ConflictArrival): void {
    for (const info of arrival.fresh) this.offer(info);
  }

  /**
   * An editor shows this conflict copy itself (its save met a conflict). `savedTo` is the
   * copy's project-relative path; the core may list the copy under the document's path with
   * the copy's file name as its id, so both are matched.
   */
  claim(savedTo: string): void {
    const name = savedTo.slice(savedTo.lastIndexOf("/") + 1);
    this.claimedPaths.add(savedTo);
    this.claimedNames.add(name);
    for (const [key, entry] of this.pending) {
      if (this.isClaimed(entry.info)) {
        clearTimeout(entry.timer);
        this.pending.delete(key);
      }
    }
  }

  reset(): void {
    for (const entry of this.pending.values()) clearTimeout(entry.timer);
    this.pending.clear();
    this.seen.clear();
    this.claimedPaths.clear();
    this.claimedNames.clear();
  }

  private offer(info: ConflictInfo): void {
    // By id: several copies of one document may share its path.
    if (this.seen.has(info.id)) return;
    this.seen.add(info.id);
    if (this.isClaimed(info)) return;
    const key = info.id + "\u0000" + info.path;
    const timer = setTimeout(() => {
      this.pending.delete(key);
      if (!this.isClaimed(info)) this.deps.show(info);
    }, this.deps.graceMs ?? 600);
    this.pending.set(key, { info, timer });
  }

  private isClaimed(info: ConflictInfo): boolean {
    return this.claimedPaths.has(info.path) || this.claimedNames.has(info.id);
  }
}

// The state of the History view: whose versions it lists (one document's or the whole
// project's), the version chosen, what that version changed, its comparison with the
// present, and the snapshot and restore steps. What it needs of the core and of the desk is
// handed in, so the view's logic runs without either.

import type { Diff, DiffGranularity, HistoryStatus, RestoreResult, Version, VersionDoc } from "$shared/records";

export interface HistoryBackend {
  status(): Promise<HistoryStatus>;
  list(id: string | null): Promise<Version[]>;
  changes(version: string): Promise<VersionDoc[]>;
  snapshot(title: string | null): Promise<Version>;
  compare(id: string, from: string, granularity: DiffGranularity): Promise<Diff>;
  restore(version: string, id: string | null): Promise<RestoreResult>;
}

export interface HistoryDesk {
  /** Saves the open text; false when it could not be kept (nothing is restored then). */
  saveText(): Promise<boolean>;
  /** Asks before a restore; true when the writer agreed. */
  confirmRestore(version: Version, doc: HistoryDoc | null): Promise<boolean>;
  /** Takes the restored files into the binder and the editor. */
  restored(result: RestoreResult): void;
  fail(e: unknown): void;
}

export interface HistoryDoc {
  id: string;
  title: string;
}

export type HistoryScope = "doc" | "project";

class Latest {
  private n = 0;
  /** A ticket; only the newest one stays current. */
  next(): () => boolean {
    const mine = ++this.n;
    return () => this.n === mine;
  }
}

export class HistoryPanel {
  open = $state(false);
  scope = $state<HistoryScope>("project");
  /** The document whose versions are listed in the document scope. */
  doc = $state<HistoryDoc | null>(null);
  versions = $state<Version[]>([]);
  loading = $state(false);
  selected = $state<Version | null>(null);
  /** The documents the chosen version changed (project scope). */
  changes = $state<VersionDoc[] | null>(null);
  /** The document compared with the present. */
  compared = $state<HistoryDoc | null>(null);
  granularity = $state<DiffGranularity>("word");
  diff = $state<Diff | null>(null);
  comparing = $state(false);
  busy = $state(false);
  /** Why the history makes no versions, when it does not (its own words); null while it works. */
  unavailable = $state<string | null>(null);

  private readonly listing = new Latest();
  private readonly detail = new Latest();

  constructor(
    private readonly backend: HistoryBackend,
    private readonly desk: HistoryDesk,
  ) {}

  /** Opens the view on a document's versions, or the project's when no document is given. */
  async show(doc: HistoryDoc | null): Promise<void> {
    this.open = true;
    this.doc = doc;
    this.scope = doc ? "doc" : "project";
    await this.refresh();
  }

  hide(): void {
    this.open = false;
    this.listing.next();
    this.detail.next();
    this.selected = null;
    this.changes = null;
    this.compared = null;
    this.diff = null;
  }

  async setScope(scope: HistoryScope): Promise<void> {
    if (scope === this.scope || (scope === "doc" && !this.doc)) return;
    this.scope = scope;
    await this.refresh();
  }

  /** Reads the list again, keeping the chosen version when it is still listed. */
  async refresh(): Promise<void> {
    if (!this.open) return;
    const current = this.listing.next();
    this.loading = true;
    try {
      const status = await this.backend.status();
      if (!current()) return;
      this.unavailable = status.enabled ? null : (status.error ?? "");
      if (!status.enabled) {
        this.versions = [];
        this.selected = null;
        return;
      }
      const list = await this.backend.list(this.scope === "doc" ? (this.doc?.id ?? null) : null);
      if (!current()) return;
      this.versions = list;
      const still = this.selected ? list.find((v) => v.id === this.selected?.id) : undefined;
      if (still) {
        this.selected = still;
        await this.loadDetail();
      } else {
        this.selected = null;
        this.changes = null;
        this.compared = null;
        this.diff = null;
      }
    } catch (e) {
      if (current()) this.desk.fail(e);
    } finally {
      if (current()) this.loading = false;
    }
  }

  async select(v: Version): Promise<void> {
    this.selected = v;
    this.changes = null;
    this.diff = null;
    this.compared = this.scope === "doc" ? this.doc : null;
    await this.loadDetail();
  }

  /** Compares one of the documents the chosen version changed with the present. */
  async compareDoc(doc: HistoryDoc): Promise<void> {
    this.compared = doc;
    await this.loadCompare();
  }

  async setGranularity(g: DiffGranularity): Promise<void> {
    if (g === this.granularity) return;
    this.granularity = g;
    await this.loadCompare();
  }

  private async loadDetail(): Promise<void> {
    if (this.scope === "project" && this.selected) {
      const v = this.selected;
      const current = this.detail.next();
      try {
        const changes = await this.backend.changes(v.id);
        if (current()) this.changes = changes;
      } catch (e) {
        if (current()) this.desk.fail(e);
      }
    }
    await this.loadCompare();
  }

  private async loadCompare(): Promise<void> {
    const v = this.selected;
    const doc = this.compared;
    const current = this.detail.next();
    if (!v || !doc) {
      this.diff = null;
      return;
    }
    this.comparing = true;
    try {
      const diff = await this.backend.compare(doc.id, v.id, this.granularity);
      if (current()) this.diff = diff;
    } catch (e) {
      if (current()) {
        this.diff = null;
        this.desk.fail(e);
      }
    } finally {
      if (current()) this.comparing = false;
    }
  }

  /** Takes a named snapshot of the project as it is now; the list shows it at once. */
  snapshot(title: string): Promise<Version | null> {
    return this.step(async () => {
      if (!(await this.desk.saveText())) return null;
      const made = await this.backend.snapshot(title.trim() || null);
      await this.refresh();
      return made;
    });
  }

  /**
   * Restores the chosen version: of the compared document (`whole` false) or of the whole
   * project. The writer confirms and the open text is saved first; false when nothing was done.
   */
  async restore(whole: boolean): Promise<boolean> {
    const v = this.selected;
    const doc = whole ? null : this.compared;
    if (!v || (!whole && !doc)) return false;
    const done = await this.step(async () => {
      if (!(await this.desk.confirmRestore(v, doc))) return null;
      if (!(await this.desk.saveText())) return null;
      this.desk.restored(await this.backend.restore(v.id, doc ? doc.id : null));
      await this.refresh();
      return true;
    });
    return done === true;
  }

  /** A step that makes a version, one at a time; its failure is reported and answers null. */
  private async step<T>(run: () => Promise<T | null>): Promise<T | null> {
    if (this.busy) return null;
    this.busy = true;
    try {
      return await run();
    } catch (e) {
      this.desk.fail(e);
      return null;
    } finally {
      this.busy = false;
    }
  }
}

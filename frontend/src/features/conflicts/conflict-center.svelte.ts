// The sync conflicts of the open project: the list (kept fresh by "vorin://conflict-arrival"),
// the one being compared, and the writer's choices on it.

import { commands } from "$shared/backend";
import { t } from "$shared/i18n/locale.svelte";
import type { MessageKey } from "$shared/i18n/language";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type {
  ConflictArrival,
  ConflictCompare,
  ConflictList,
  ConflictResolved,
  DiffGranularity,
  RefusalReason,
  Resolution,
} from "$shared/records";
import { chooseArgs, finishArgs, outcomeView } from "./conflict-choice";

export interface ConflictCenterDeps {
  /** A resolution wrote files: the binder and open documents follow. */
  resolved(result: ConflictResolved): void;
  /** A resolved project file or collections file: read the project's settings and collections again. */
  reloadProject(): void | Promise<void>;
  /** The list of open conflicts changed: what no longer is listed needs no notice. */
  listed?(list: ConflictList): void;
}

export function refusalText(reason: RefusalReason): string {
  return t(("conflicts.refusal." + reason) as MessageKey);
}

export class ConflictCenter {
  list = $state<ConflictList | null>(null);
  visible = $state(false);
  current = $state<ConflictCompare | null>(null);
  granularity = $state<DiffGranularity>("word");
  working = $state(false);
  /** The last refusal of a choice on the current conflict. */
  refusal = $state<RefusalReason | null>(null);
  /** What the writer typed when a save met a changed file, by the copy's file name. */
  private typed = new Map<string, string>();

  constructor(private deps: ConflictCenterDeps) {}

  /** Shows the conflicts with one of them compared, unless it was resolved meanwhile. */
  async showConflict(id: string): Promise<void> {
    await this.show();
    if (this.list?.conflicts.some((c) => c.id === id)) await this.compare(id);
  }

  /** The documents with a conflict waiting, by node id. */
  get docIds(): Set<string> {
    return new Set((this.list?.conflicts ?? []).flatMap((c) => (c.doc_id ? [c.doc_id] : [])));
  }

  get count(): number {
    return this.list?.conflicts.length ?? 0;
  }

  /** A save kept the disk text as the copy `savedTo`; the writer's text was `text`. */
  rememberTyped(savedTo: string, text: string): void {
    this.typed.set(savedTo.slice(savedTo.lastIndexOf("/") + 1), text);
  }

  typedFor(id: string): string | undefined {
    return this.typed.get(id);
  }

  arrival(arrival: ConflictArrival): void {
    if (!this.list || this.list.instance === arrival.list.instance) this.useList(arrival.list);
    // Another opening of the project than the list was read from: read the list anew.
    else void this.refresh();
  }

  reset(): void {
    this.list = null;
    this.current = null;
    this.visible = false;
    this.refusal = null;
    this.typed.clear();
  }

  async show(): Promise<void> {
    this.visible = true;
    await this.refresh();
  }

  hide(): void {
    this.visible = false;
    this.current = null;
    this.refusal = null;
  }

  async refresh(): Promise<void> {
    await task(async () => {
      this.useList(await commands.conflictsList());
    });
  }

  async compare(id: string): Promise<void> {
    const list = this.list;
    if (!list) return;
    this.refusal = null;
    await task(async () => {
      this.current = await commands.conflictCompare(list.instance, id, this.granularity);
    });
  }

  async setGranularity(granularity: DiffGranularity): Promise<void> {
    this.granularity = granularity;
    if (this.current) await this.compare(this.current.detail.info.id);
  }

  async choose(resolution: Resolution): Promise<void> {
    if (this.current) await this.run(chooseArgs(this.current, resolution));
  }

  /** Finishes the prepared choice as it was prepared. */
  async finish(): Promise<void> {
    const args = this.current && finishArgs(this.current);
    if (args) await this.run(args);
  }

  async discard(): Promise<void> {
    const c = this.current;
    if (!c || c.pending_resolution === null) return;
    const resolution = c.pending_resolution;
    this.working = true;
    await task(async () => {
      this.current = await commands.conflictDiscard(c.instance, c.detail.info.id, c.revision, resolution);
      this.refusal = null;
    });
    this.working = false;
  }

  async acknowledge(id: string): Promise<void> {
    const list = this.list;
    if (!list) return;
    await task(async () => {
      this.useList(await commands.conflictAcknowledge(list.instance, id));
    });
  }

  private useList(list: ConflictList): void {
    this.list = list;
    this.deps.listed?.(list);
  }

  private async run(args: ReturnType<typeof chooseArgs>): Promise<void> {
    const c = this.current;
    if (!c) return;
    this.working = true;
    await task(async () => {
      const outcome = await commands.conflictChoose(args);
      const view = outcomeView(outcome, c.detail.info);
      if (view.state === "refused") {
        this.refusal = view.reason;
        // A stale comparison is shown anew, so the writer sees what changed.
        if (view.reason === "stale") await this.compare(c.detail.info.id);
        this.refusal = view.reason;
        return;
      }
      if (outcome.kind !== "refused") {
        this.useList(outcome.list);
        this.deps.resolved(outcome.result);
      }
      this.current = null;
      this.refusal = null;
      notices.notify(t(view.state === "applied" ? "conflicts.resolved" : "conflicts.cleanupPending"), "info");
      if (view.reloadProject) await this.deps.reloadProject();
    });
    this.working = false;
  }
}

// The research folder as the panel shows it: the listing, adding by drop or
// picker, new notes, opening, revealing and removing, kept fresh by the
// core's "vorin://research-changed".

import { commands, events, shell } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { askNativeFiles } from "$shared/dialogs/native-dialog";
import { Follow } from "$shared/follow";
import type { MessageKey } from "$shared/i18n/language";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { BinderNode, ResearchAdded, ResearchItem, ResearchListing, ResearchSkip } from "$shared/records";
import { savedSentence, type WebClipSaved } from "$features/clipping";
import { editor } from "$features/editor";
import { project } from "$features/project";
import { dataUrlOf, importBatches, skipsByReason, viewOf } from "./research-items";

/** What the desk does when a research item opens in the centre pane; set by the desk. */
export const researchHooks = {
  viewerOpened: (): void => {},
};

class Research {
  items = $state<ResearchItem[]>([]);
  loaded = $state(false);
  busy = $state(false);
  /** The item shown in the viewer (a PDF or a picture), if any. */
  viewing = $state<ResearchItem | null>(null);
  private readonly follow = new Follow();

  /** Follows the core's listing from now on; loads it once. */
  async start(): Promise<void> {
    await this.follow.start(events.researchChanged, () => commands.researchList(), (listing) => this.take(listing));
  }

  end(): void {
    this.follow.end();
    this.items = [];
    this.loaded = false;
    this.viewing = null;
  }

  take(listing: ResearchListing): void {
    this.items = listing.items;
    this.loaded = true;
    if (this.viewing && !listing.items.some((i) => i.path === this.viewing?.path)) this.viewing = null;
  }

  /** Files dropped on the panel, one research_add each, for this project only. */
  async addDropped(files: readonly File[]): Promise<void> {
    const instance = project.instance ?? undefined;
    const skipped: ResearchSkip[] = [];
    let added = 0;
    await this.work(async () => {
      for (const file of files) {
        const data = await dataUrlOf(file);
        const done = await commands.researchAdd(file.name, data, instance);
        this.take(done.listing);
        added += done.added.length;
        skipped.push(...done.skipped);
      }
    });
    this.report(added, skipped);
  }

  /** Files picked in the native dialog, in batches of at most 50. */
  async importPicked(): Promise<void> {
    const paths = await askNativeFiles(() => shell.openFiles(t("research.pick")));
    if (!paths || paths.length === 0) return;
    await this.importPaths(paths);
  }

  async importPaths(paths: readonly string[]): Promise<void> {
    const skipped: ResearchSkip[] = [];
    let added = 0;
    await this.work(async () => {
      for (const batch of importBatches(paths)) {
        const done: ResearchAdded = await commands.researchImport(batch);
        this.take(done.listing);
        added += done.added.length;
        skipped.push(...done.skipped);
      }
    });
    this.report(added, skipped);
  }

  /** A new note, opened in the editor. */
  async createNote(title: string): Promise<void> {
    await this.work(async () => {
      const made = await commands.researchNoteCreate(title);
      this.take(made.listing);
      await this.openNote(made.id);
    });
  }

  /** A clipped page saved: the listing taken, the new note (or file) shown, the pictures counted. */
  async clipSaved(saved: WebClipSaved): Promise<void> {
    this.take(saved.listing);
    notices.notify(savedSentence(saved));
    await task(() => this.open(saved.item));
  }

  /** Notes in the editor, PDFs and pictures in the viewer, everything else by the desktop. */
  async open(item: ResearchItem): Promise<void> {
    switch (viewOf(item)) {
      case "note":
        this.viewing = null;
        if (item.id) await this.openNote(item.id);
        return;
      case "pdf":
      case "image":
        this.viewing = item;
        researchHooks.viewerOpened();
        return;
      case "desktop":
        await task(() => commands.researchOpen(item.path));
    }
  }

  async reveal(item: ResearchItem): Promise<void> {
    await task(() => commands.researchReveal(item.path));
  }

  /** Asks first; says where a copy was kept when the history did not hold the file. */
  async remove(item: ResearchItem): Promise<void> {
    const ok = await confirmation.ask(
      t("research.removeTitle", { title: item.title }),
      t(item.large ? "research.removeBodyLarge" : "research.removeBody"),
      t("research.removeAction"),
    );
    if (!ok) return;
    if (item.id && editor.current?.id === item.id && !(await editor.close())) return;
    await this.work(async () => {
      const done = await commands.researchRemove(item.path);
      this.take(done.listing);
      if (done.kept.length > 0) {
        notices.notify(t("research.keptAt", { path: done.kept[0] }), "warn", 0);
      } else {
        notices.notify(t("research.removed", { title: item.title }));
      }
    });
  }

  /** A research note in the editor: notes are documents outside the binder's tree. */
  async openNote(id: string): Promise<void> {
    this.viewing = null;
    if (editor.current?.id === id) return;
    if (editor.current && !(await editor.close())) return;
    project.selectedId = id;
    await editor.open({ id } as BinderNode);
  }

  private async work(step: () => Promise<void>): Promise<void> {
    this.busy = true;
    await task(step);
    this.busy = false;
  }

  private report(added: number, skipped: readonly ResearchSkip[]): void {
    if (added > 0) notices.notify(t("research.added", { count: added }));
    for (const [reason, names] of skipsByReason(skipped)) {
      notices.notify(t(("research.skip." + reason) as MessageKey, { names }), "warn", 12000);
    }
  }
}

export const research = new Research();

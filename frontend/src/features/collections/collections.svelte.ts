// The project's collections as the binder shows them: the list, kept fresh by
// the core's "vorin://collections-changed", the chosen collection's documents,
// and saving and deleting.

import { commands, events } from "$shared/backend";
import { Follow } from "$shared/follow";
import { task } from "$shared/notices/task";
import type { Collection, SmartQuery } from "$shared/records";
import { withItem } from "./collection-query";

class Collections {
  list = $state<Collection[]>([]);
  /** The collection whose documents are shown, and those documents' ids. */
  chosenId = $state<string | null>(null);
  members = $state<string[]>([]);
  /** The collection being edited (a copy), or null. */
  editing = $state<Collection | null>(null);
  busy = $state(false);
  private readonly follow = new Follow();

  async start(): Promise<void> {
    await this.follow.start(events.collectionsChanged, () => commands.collectionsList(), (list) => this.take(list));
  }

  end(): void {
    this.follow.end();
    this.list = [];
    this.chosenId = null;
    this.members = [];
    this.editing = null;
  }

  private take(list: Collection[]): void {
    this.list = list;
    if (this.chosenId && !list.some((c) => c.id === this.chosenId)) {
      this.chosenId = null;
      this.members = [];
    } else if (this.chosenId) {
      void this.refreshMembers();
    }
  }

  async choose(id: string | null): Promise<void> {
    this.chosenId = this.chosenId === id ? null : id;
    this.members = [];
    await this.refreshMembers();
  }

  async refreshMembers(): Promise<void> {
    const id = this.chosenId;
    if (!id) return;
    await task(async () => {
      const ids = await commands.collectionEval(id);
      if (this.chosenId === id) this.members = ids;
    });
  }

  /** Saves a collection (a new one when its id is empty); true when it was saved. */
  async save(collection: Collection): Promise<boolean> {
    this.busy = true;
    const done = await task(async () => {
      const saved = await commands.collectionSave(collection);
      this.take(saved.collections);
      if (this.chosenId === saved.id) await this.refreshMembers();
      return true;
    }, false);
    this.busy = false;
    return done;
  }

  async remove(id: string): Promise<void> {
    await task(async () => {
      this.take(await commands.collectionDelete(id));
    });
  }

  async addDocument(id: string, docId: string): Promise<void> {
    const collection = this.list.find((c) => c.id === id);
    if (!collection || collection.kind !== "manual") return;
    await this.save(withItem(collection, docId));
  }

  /** The documents an unsaved query selects, or an error's message. */
  async preview(query: SmartQuery): Promise<string[] | string> {
    try {
      return await commands.collectionPreview(query);
    } catch (e) {
      return e instanceof Error ? e.message : String((e as { message?: string })?.message ?? e);
    }
  }
}

export const collections = new Collections();
